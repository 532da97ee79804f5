// Restarting the scene without restarting the program.
#pragma once

/// Keeps the scene's turn and camera position as they are now, as the values a reset returns
/// to. Called once at start, before anything changes them.
void rememberStartView();

/// Balls (those of --scene's file, else ballsChosen of them), velocities, previous positions,
/// bursts, scene angle, camera position and the simulated time go back to their start values; the
/// time step, sound, camera mode and pause stay as the user set them. The next frame draws the
/// fresh burst slots once, as a start's first frame does, even while paused.
void resetScene();
