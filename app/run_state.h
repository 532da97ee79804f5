// What the user has set for this run beyond the scene itself, and what the idle callback has
// measured. Program-wide, like the scene; read and written on the toolkit's thread only.
#pragma once

/// While non-zero the idle callback neither steps nor turns the scene.
inline int simulationPaused = 0;
/// While non-zero the help panel is drawn over the frame.
inline int helpShown = 0;

/// Calls of advanceSimulation made by the idle callback, and their total cost (microseconds,
/// steady clock).
inline long long stepCalls = 0;
inline double stepMicroseconds = 0.0;
