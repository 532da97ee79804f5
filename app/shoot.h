// B: a new ball fired from the camera along the view; when none can be, the panel says why for a
// moment.
#pragma once

/// How long (ms) the panel says why a shot fired nothing.
inline constexpr int shotNoticeMs = 3000;

/// Nearest to the eye a shot ball starts: the near plane, and a ball's width beyond it.
inline constexpr double shotNearest = 50.0;

/// How the frame's ball drawing makes room for count balls ahead of the shots: set with the
/// frame, null for none.
inline bool (*makeRoomForShots)(int count) = nullptr;

/// Fires a ball along the view of the camera drawFrame places (shootBall). Beyond ten balls the
/// ball drawing's buffers are made ready (makeRoomForShots) for some more at once, so that the next
/// shots do not wait for them. When nothing is fired, the reason becomes the shot notice until
/// shotNoticeMs from clock (ms).
void fireBall(int clock);

/// Why the last shot fired nothing, while that is to be shown at clock (ms); null otherwise.
const char* shotNotice(int clock);

/// Forgets the notice.
void clearShotNotice();
