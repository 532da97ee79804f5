// What the user has set for this run beyond the scene itself, and what the idle callback has
// measured. Program-wide, like the scene; read and written on the toolkit's thread only.
#pragma once

#include <cstdint>

#include "physics/scene.h"

/// While non-zero the idle callback neither steps nor turns the scene, and the bursts hold.
inline int simulationPaused = 0;
/// Steps asked for with N while paused and not yet made.
inline int stepsRequested = 0;
/// While non-zero the help panel is drawn over the frame.
inline int helpShown = 0;
/// The number of balls the run was started with, and the seed of those beyond the built-in ten;
/// a reset keeps both.
inline int ballsChosen = builtInBallCount;
inline std::uint64_t sceneSeed = 1;

/// Calls of advanceSimulation made by the idle callback, and their total cost (microseconds,
/// steady clock).
inline long long stepCalls = 0;
inline double stepMicroseconds = 0.0;
/// Simulated time since the start or the last reset: the sum of timeStep over the steps.
inline double simulatedTime = 0.0;

/// The current interval of the frame-rate counter: step calls, their cost and the ball contacts
/// they answered. Published into the "last second" figures when the counter publishes a rate.
inline long long intervalStepCalls = 0;
inline double intervalStepMicroseconds = 0.0;
inline long long intervalContacts = 0;
inline long long intervalSurfaceHits = 0;
/// Mean step cost (microseconds) over the last published interval; below 0 when no step ran.
inline double lastSecondStepMicroseconds = -1.0;
/// Ball contacts and surface hits answered over the last published interval.
inline long long lastSecondContacts = 0;
inline long long lastSecondSurfaceHits = 0;
/// framesDrawn when the current interval began, and the frames drawn a second over the last
/// published interval (below 0 before the first). The title's rate counts idle calls instead.
inline long long intervalStartFrames = 0;
inline long long lastSecondFrames = -1;

/// Frames drawn so far (counted as each frame is finished).
inline long long framesDrawn = 0;
/// framesDrawn when the scene last started afresh (at start, on reset). The first frame of a
/// fresh scene ages its free burst slots past 0, as the first frame of the program does, even
/// while paused and whether or not an idle call comes before it.
inline long long freshSceneFrame = 0;
/// --frames: the frames to draw before the program ends; 0 runs until the user quits.
inline long long framesWanted = 0;
/// --screenshot: where the last of framesWanted frames is saved; null for none.
inline const char* frameRunScreenshot = nullptr;
/// Set when the frame run's screenshot could not be saved: the run then ends with status 1.
inline int frameRunFailed = 0;
/// --save-scene: where the balls are saved when a --frames or --simulate run ends; null for none.
inline const char* saveSceneTarget = nullptr;

/// F12 presses since the last finished frame: that frame is saved once for each.
inline int screenshotRequested = 0;
