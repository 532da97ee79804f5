#include "physics/shot.h"

#include <algorithm>
#include <cmath>

#include "physics/contact_times.h"
#include "physics/ray_spans.h"
#include "physics/scene.h"
#include "physics/simulation.h"
#include "physics/surface_side.h"

namespace {

struct Stretch {
    double enter;
    double leave;
};

// The stretches of the ray that balls and pillars block: at most one each.
Stretch blocked[maxBalls + pillarCount];

bool finite(const Vector3& v) {
    return v.isValid() && std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Where along the ray a centre is on the room's side of every plane by the clearance: t from low
// to high. False when nowhere.
bool insideRoom(const Vector3& origin, const Vector3& direction, double& low, double& high) {
    for (const BoundaryPlane& plane : planes) {
        // side(t) = side0 + t rate must be at least the clearance.
        const double side0 = planeSide(plane, origin) - shotClearance;
        const double rate = dot(direction, plane.normal);
        if (rate > 0.0) {
            low = std::max(low, -side0 / rate);
        } else if (rate < 0.0) {
            high = std::min(high, side0 / -rate);
        } else if (side0 < 0.0) {
            return false;
        }
    }
    return low <= high;
}

} // namespace

bool findShotSpot(const Vector3& origin, const Vector3& direction, double minimumDistance,
                  Vector3& spot) {
    if (!finite(origin) || !finite(direction)) {
        return false;
    }
    double low = minimumDistance;
    double high = shotReach;
    if (!insideRoom(origin, direction, low, high)) {
        return false;
    }
    int count = 0;
    for (const Pillar& pillar : pillars) {
        const RaySpan span = cylinderSpan(origin, direction, pillar.point, pillar.direction,
                                          pillar.radius + shotClearance);
        if (span.hit && span.leave >= low && span.enter <= high) {
            blocked[count++] = {span.enter, span.leave};
        }
    }
    for (int k = 0; k < ballCount; ++k) {
        const RaySpan span =
            sphereSpan(origin, direction, ballPositions[k], touchDistance + shotClearance);
        if (span.hit && span.leave >= low && span.enter <= high) {
            blocked[count++] = {span.enter, span.leave};
        }
    }
    std::sort(blocked, blocked + count,
              [](const Stretch& a, const Stretch& b) { return a.enter < b.enter; });
    // Walk past every stretch that covers the candidate; the first that starts beyond it leaves
    // it free, and so do all after it.
    double t = low;
    for (int k = 0; k < count && blocked[k].enter < t; ++k) {
        t = std::max(t, blocked[k].leave);
    }
    if (!(t <= high)) {
        return false;
    }
    spot = origin + direction * t;
    return true;
}

ShotOutcome shootBall(const Vector3& origin, const Vector3& direction, double minimumDistance) {
    if (ballCount >= maxBalls) {
        return ShotOutcome::AtBallLimit;
    }
    Vector3 spot;
    if (!findShotSpot(origin, direction, minimumDistance, spot)) {
        return ShotOutcome::NoFreeSpot;
    }
    const int k = ballCount;
    ballPositions[k] = spot;
    ballVelocities[k] = unit(direction) * shotSpeed;
    previousPositions[k] = Vector3();
    ballCount = k + 1;
    if (ballCount > builtInBallCount) {
        physicsEngine = PhysicsEngine::Exact;
    }
    return ShotOutcome::Fired;
}
