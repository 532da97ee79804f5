// Restarting the scene without restarting the program.
#pragma once

/// Keeps the scene's turn, camera position and engine as they are now, as the values a reset
/// returns to. Called once at start, before anything changes them.
void rememberStartView();

/// Balls (those of --scene's file, else ballsChosen of them: fired ones are gone), velocities,
/// previous positions, bursts, scene angle, camera position, the engine and the simulated time go
/// back to their start values; a held ball is let go, the chart starts afresh; the time step,
/// sound, camera mode, pause and arrows stay as the user set them. The next frame draws the fresh
/// burst slots once, as a start's first frame does, even while paused.
void resetScene();
