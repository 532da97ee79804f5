/*
 * Aims and moves the held ball through the program-wide scene arrays. aimVelocity gives the capped
 * velocity that reaches a target in one step. keptInRoom pushes a target onto each plane's room
 * side and under heldCeiling. moveAlone sweeps ball k toward a target, keeps the smallest contact
 * time over balls, planes and pillars, and writes the point it reached back into ballPositions.
 */
#include "physics/held_ball.h"

#include <cmath>

#include "physics/contact_times.h"
#include "physics/scene.h"
#include "physics/surface_side.h"

namespace {

bool finite(const Vector3& v) {
    return v.isValid() && std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

Coords coords(const Vector3& v) {
    return {v.x_, v.y_, v.z_};
}

} // namespace

Vector3 aimVelocity(const Vector3& position, const Vector3& target, double step, double cap) {
    // Written negated so that a NaN step also gives the zero vector.
    if (!(step > zeroTolerance) || !finite(position) || !finite(target)) {
        return Vector3(0.0, 0.0, 0.0);
    }
    const Vector3 velocity = (target - position) * (1.0 / step);
    const double speed = velocity.length();
    if (!std::isfinite(speed)) {
        return Vector3(0.0, 0.0, 0.0);
    }
    // E.g. position (0,0,0), target (100,0,0), step 1, cap 40: speed 100 exceeds 40, so the
    // velocity is scaled by 0.4 to (40,0,0).
    return speed > cap ? velocity * (cap / speed) : velocity;
}

Vector3 keptInRoom(const Vector3& target) {
    Vector3 kept = target;
    for (const BoundaryPlane& plane : planes) {
        const double side = planeSide(plane, kept);
        if (side < 0.0) {
            // side is negative behind the plane, so this moves the point along the normal by
            // |side| onto it.
            kept = kept - plane.normal * side;
        }
    }
    if (kept.y() > heldCeiling) {
        kept = Vector3(kept.x(), heldCeiling, kept.z());
    }
    return kept;
}

double moveAlone(int k, const Vector3& target) {
    if (k < 0 || k >= ballCount || !finite(ballPositions[k]) || !finite(target)) {
        return 0.0;
    }
    const Vector3 start = ballPositions[k];
    // The whole way is one time unit at this velocity.
    const Coords p = coords(start);
    const Coords v = coords(target - start);
    const double speed2 = dot(v, v);
    // A target equal to the start leaves nothing to sweep and counts as the whole way.
    if (!(speed2 > 0.0)) {
        return 1.0;
    }
    double first = 1.0;
    for (int other = 0; other < ballCount; ++other) {
        if (other == k || !finite(ballPositions[other])) {
            continue;
        }
        const Coords q = coords(ballPositions[other]);
        // Seen from the moving ball, the other one comes toward it at -v.
        const double t = pairContactTime(q - p, {-v.x, -v.y, -v.z}, speed2);
        first = t < first ? t : first;
    }
    for (const BoundaryPlane& plane : planes) {
        const double t = planeContactTime(plane, p, v);
        first = t < first ? t : first;
    }
    for (const Pillar& pillar : pillars) {
        const double t = pillarContactTime(pillar, p, v);
        first = t < first ? t : first;
    }
    // first only shrinks from 1.0, so exactly 1.0 means nothing was met and target itself is
    // stored. E.g. first 0.25 from x 0 toward x 100 stops at x 25.
    ballPositions[k] = first == 1.0 ? target : start + (target - start) * first;
    return first;
}
