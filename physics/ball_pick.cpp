#include "physics/ball_pick.h"

#include <cmath>
#include <limits>

#include "physics/ray_spans.h"
#include "physics/scene.h"

namespace {

// The drawn room: its faces reach 320 from the centre along every axis, and each lies one ball
// radius beyond its collision plane; pillar tubes are 1000 long, centred on their point.
constexpr double drawnRoomHalf = 320.0;
constexpr double tubeHalfLength = 500.0;
// Rounding allowance at the edges of what is drawn.
constexpr double edgeSlack = 1e-9;

// The nearest distance along the ray at which a drawn surface shows its front face: the walls and
// the floor face into the room, the pillars' tubes outward (their insides are culled).
double nearestSurface(const Vector3& origin, const Vector3& direction) {
    double nearest = std::numeric_limits<double>::infinity();
    for (const BoundaryPlane& plane : planes) {
        const double rate = dot(direction, plane.normal);
        if (!(rate < 0.0)) {
            continue; // seen from behind, or edge on
        }
        const Vector3 face = plane.point - plane.normal * drawnBallRadius;
        const double t = dot(face - origin, plane.normal) / rate;
        if (!(t >= 0.0 && t < nearest)) {
            continue;
        }
        const Vector3 at = origin + direction * t;
        const double limit = drawnRoomHalf + edgeSlack;
        if (std::fabs(at.x()) <= limit && std::fabs(at.y()) <= limit &&
            std::fabs(at.z()) <= limit) {
            nearest = t;
        }
    }
    for (const Pillar& pillar : pillars) {
        const RaySpan span = cylinderSpan(origin, direction, pillar.point, pillar.direction,
                                          pillar.radius - drawnBallRadius);
        if (!span.hit || !(span.enter >= 0.0 && span.enter < nearest)) {
            continue;
        }
        const Vector3 at = origin + direction * span.enter;
        if (std::fabs(dot(at - pillar.point, pillar.direction)) <= tubeHalfLength + edgeSlack) {
            nearest = span.enter;
        }
    }
    return nearest;
}

} // namespace

BallPick pickBall(const Vector3& origin, const Vector3& direction) {
    BallPick pick;
    double nearest = nearestSurface(origin, direction);
    for (int k = 0; k < ballCount; ++k) {
        const RaySpan span = sphereSpan(origin, direction, ballPositions[k], drawnBallRadius);
        if (span.hit && span.enter >= 0.0 && span.enter < nearest) {
            nearest = span.enter;
            pick = {k, span.enter};
        }
    }
    return pick;
}
