// Where a ray runs inside a sphere or an infinite cylinder: the picking of a ball under the
// pointer and the search for a free spot to shoot a ball from both need it.
#pragma once

#include "geometry/vector3.h"

/// The open stretch (enter, leave) of t over which origin + t direction lies inside; hit is false
/// when the line misses or only touches.
struct RaySpan {
    double enter = 0.0;
    double leave = 0.0;
    bool hit = false;
};

/// The ray (direction of unit length) inside the sphere: the roots of |origin + t direction -
/// centre|^2 = radius^2, the nearer from -b - sign(b) sqrt(b^2 - c) and the other as c over it, so
/// that neither cancels (b = direction . (origin - centre), c = |origin - centre|^2 - radius^2).
RaySpan sphereSpan(const Vector3& origin, const Vector3& direction, const Vector3& centre,
                   double radius);

/// The ray (direction of unit length) inside the infinite cylinder of the given radius about the
/// line through point along axis (unit length): the same roots for the parts across the axis,
/// a t^2 + 2 b t + c = 0. A ray along the axis lies inside from -infinity to infinity or not at
/// all.
RaySpan cylinderSpan(const Vector3& origin, const Vector3& direction, const Vector3& point,
                     const Vector3& axis, double radius);
