/*
 * Holds a ball under the mouse. grabBallAt picks a ball along the pixel's ray. Each idle call then
 * steers it toward the pointer's point on a camera-facing plane through its centre, and
 * noteHeldBall records its centre, simulated time and clock in a ring. releaseHeldBall turns the
 * recent part of that ring into a throw velocity. The pointer position and the trail are
 * file-level state shared by these calls.
 */
#include "app/grab.h"

#include "app/run_state.h"
#include "app/toolkit.h"
#include "app/window.h"
#include "geometry/view_ray.h"
#include "physics/ball_pick.h"
#include "physics/held_ball.h"
#include "physics/scene.h"
#include "render/scene_view.h"

namespace {

int pointerX = 0;
int pointerY = 0;
HoldTrail trail;

// The projection's near plane: nothing nearer the eye is drawn.
constexpr double nearPlane = 10.0;

const Vector3 still(0.0, 0.0, 0.0);

// Where the pointer's ray meets the plane through the held ball's centre that faces the camera.
bool pointerTarget(const Vector3& centre, Vector3& target) {
    const ViewFrame frame = sceneViewFrame();
    Ray3 ray;
    Vector3 point;
    if (!pixelRay(frame, halfViewTangent, windowWidth, windowHeight, pointerX, pointerY, ray) ||
        !rayPlanePoint(ray, centre, frame.forward, nearPlane, point)) {
        return false;
    }
    target = keptInRoom(point);
    return true;
}

int clock() {
    return glutGet(GLUT_ELAPSED_TIME);
}

} // namespace

void noteHold(HoldTrail& trail, const Vector3& position, double time, int clock) {
    trail.positions[trail.next] = position;
    trail.times[trail.next] = time;
    trail.clocks[trail.next] = clock;
    // next always names the slot the next note overwrites, so with 16 slots the 17th note replaces
    // the first.
    trail.next = (trail.next + 1) % HoldTrail::capacity;
    if (trail.count < HoldTrail::capacity) {
        ++trail.count;
    }
}

Vector3 throwVelocity(const HoldTrail& trail, int now, double cap) {
    if (trail.count < 2) {
        return still;
    }
    const auto at = [&trail](int back) {
        // This is the index of the note back places before the newest. Adding twice the capacity
        // keeps the left operand non-negative, since next - 1 - back is at least -16.
        return (trail.next - 1 - back + 2 * HoldTrail::capacity) % HoldTrail::capacity;
    };
    const int newest = at(0);
    int from = at(1);
    // Walks back while notes are at most throwWindowMs old. from starts at the second newest, so
    // two notes give a span even when both are older. Example: clocks 0, 20, 40, 60 at now 60 stop
    // with from at clock 20, because 60 - 0 > 50.
    for (int back = 2; back < trail.count && now - trail.clocks[at(back)] <= throwWindowMs;
         ++back) {
        from = at(back);
    }
    const double time = trail.times[newest] - trail.times[from];
    // The negated test also rejects NaN. Equal times mean no simulated time passed between the
    // notes.
    if (!(time > 0.0)) {
        return still;
    }
    const Vector3 velocity = (trail.positions[newest] - trail.positions[from]) * (1.0 / time);
    const double speed = velocity.length();
    return speed > cap ? velocity * (cap / speed) : velocity;
}

bool grabBallAt(int x, int y) {
    Ray3 ray;
    if (!sceneRayThroughPixel(windowWidth, windowHeight, x, y, ray)) {
        return false;
    }
    const BallPick pick = pickBall(ray.origin, ray.direction);
    if (pick.ball < 0) {
        return false;
    }
    heldBall = pick.ball;
    pointerX = x;
    pointerY = y;
    trail = HoldTrail();
    noteHold(trail, ballPositions[heldBall], simulatedTime, clock());
    return true;
}

void moveHeldPointer(int x, int y) {
    pointerX = x;
    pointerY = y;
}

void steerHeldBall(bool stepping) {
    if (heldBall >= ballCount) {
        heldBall = -1;
    }
    if (heldBall < 0) {
        return;
    }
    Vector3& velocity = ballVelocities[heldBall];
    Vector3 target;
    const bool aimed = pointerTarget(ballPositions[heldBall], target);
    // No step will apply a velocity here, so the ball is placed directly and held still.
    if (stepping && timeStep > zeroTolerance) {
        velocity =
            aimed ? aimVelocity(ballPositions[heldBall], target, timeStep, heldSpeedCap) : still;
        return;
    }
    if (aimed) {
        moveAlone(heldBall, target);
    }
    velocity = still;
}

void noteHeldBall() {
    if (heldBall >= 0 && heldBall < ballCount) {
        noteHold(trail, ballPositions[heldBall], simulatedTime, clock());
    }
}

void releaseHeldBall() {
    if (heldBall >= 0 && heldBall < ballCount) {
        ballVelocities[heldBall] = throwVelocity(trail, clock(), heldSpeedCap);
    }
    heldBall = -1;
}

void dropHeldBall() {
    heldBall = -1;
}
