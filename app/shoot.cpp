/*
 * Fires a ball along the camera's view and keeps the notice for a shot that failed. fireBall sets
 * or clears notice and noticeUntil, and shotNotice reads them against the same millisecond clock.
 */
#include "app/shoot.h"

#include <algorithm>

#include "geometry/view_ray.h"
#include "physics/scene.h"
#include "physics/shot.h"
#include "render/scene_view.h"

namespace {

const char* notice = nullptr;
int noticeUntil = 0;

// Room the ball drawing makes for balls fired beyond ten: whole blocks of this many.
constexpr int shotBlock = 1024;

} // namespace

void fireBall(int clock) {
    const ViewFrame view = sceneViewFrame();
    const ShotOutcome outcome =
        view.valid ? shootBall(view.eye, view.forward, shotNearest) : ShotOutcome::NoFreeSpot;
    switch (outcome) {
    case ShotOutcome::Fired:
        notice = nullptr;
        if (ballCount > builtInBallCount && makeRoomForShots != nullptr) {
            // Rounds up to the next whole block, capped at maxBalls: 1500 balls gives
            // (1500+1024)/1024*1024 = 2048, and 2048 balls gives 3072.
            makeRoomForShots(std::min(maxBalls, (ballCount + shotBlock) / shotBlock * shotBlock));
        }
        return;
    case ShotOutcome::AtBallLimit:
        static_assert(maxBalls == 100000, "the notice names the limit");
        notice = "100,000 balls max";
        break;
    case ShotOutcome::NoFreeSpot:
        notice = "no free spot";
        break;
    }
    noticeUntil = clock + shotNoticeMs;
}

const char* shotNotice(int clock) {
    // The notice is shown only while noticeUntil is still ahead of clock.
    return notice != nullptr && noticeUntil - clock > 0 ? notice : nullptr;
}

void clearShotNotice() {
    notice = nullptr;
}
