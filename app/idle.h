// The toolkit's idle callback.
#pragma once

/// Ends a --frames run once its frames are drawn. Steers a held ball; then, unless paused with no
/// step asked for, advanceSimulation, timed and counted; the bursts age in the next frame only
/// when a step was made or the scene is fresh. Notes the held ball's place for a throw, measures
/// the scene while the panel is shown, then updateFrameRate (publishing the interval's figures
/// with the rate) and a redisplay request; in a --frames run, the frame itself (when
/// windowDrawable), so that the run's frames do not depend on the window being seen.
void stepSimulation();
