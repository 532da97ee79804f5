// The simulation step: turns the scene, applies gravity once per call and advances the balls by
// timeStep from event to event (surface hits and ball contacts), answering one event per pass.
#pragma once

#include "geometry/vector3.h"

/// Starts a sound file playing and returns at once; the step ignores the result. Points at
/// playSoundAsync; tests point it elsewhere.
extern bool (*collisionSoundPlayer)(const char* fileName);

/// The sound a contact between two balls plays, relative to the working directory.
inline constexpr const char* collisionSoundFile = "Explode.wav";

/// Backstop on the passes of one call. A pass answers at most one event; when a call reaches
/// this many, it ends with every ball where the last answered event left it and drops the time
/// left. Far above what the scene needs (a handful of passes a call at time steps up to 10);
/// very large time steps reach it once the balls are fast.
inline constexpr int maxStepPasses = 1000;

/// Passes of the event loop in the last advanceSimulation call; maxStepPasses when the cap ended
/// it (that last pass answers nothing and moves nothing).
extern int lastStepPasses;

/// Ball-pair contacts answered in the last advanceSimulation call.
extern int lastStepContacts;

/// Fills the first free burst slot (alpha <= 0, index order) with alpha 1, scale 1 at position;
/// does nothing when all are in use.
void spawnBurst(const Vector3& position);

/// One step of simulated time timeStep: sceneAngle += 0.1 degree unless followBall (above 360
/// it becomes 0), v += timeStep * gravity, then the event loop. Allocates nothing; no GL.
void advanceSimulation();
