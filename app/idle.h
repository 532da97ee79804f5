// The toolkit's idle callback.
#pragma once

/// Ends a --frames run once its frames are drawn. Then, unless paused with no step asked for,
/// advanceSimulation, timed and counted; the bursts age in the next frame only when a step was
/// made or the scene is fresh. Then updateFrameRate (publishing the interval's figures with the
/// rate) and a redisplay request.
void stepSimulation();
