// Which side of a surface a centre lies on, and where a path crosses a surface that neither hit
// test reports: one nearly parallel to a plane or to a pillar's axis (the tests call those
// parallel and miss, or lose their precision), or one that starts within rounding of a pillar's
// inside (the test then gives the far exit point). The sides are inline and work on the
// components directly: the step asks for them on every pass.
#pragma once

#include <cmath>

#include "geometry/vector3.h"
#include "physics/scene.h"

/// u . n, for vectors known to be valid.
inline double component(const Vector3& u, const Vector3& n) {
    return (u.x_ * n.x_ + u.y_ * n.y_) + u.z_ * n.z_;
}

/// Signed distance of p from the plane along its normal: positive on the room's side.
inline double planeSide(const BoundaryPlane& plane, const Vector3& p) {
    const Vector3& n = plane.normal;
    const Vector3& q = plane.point;
    return (n.x_ * (p.x_ - q.x_) + n.y_ * (p.y_ - q.y_)) + n.z_ * (p.z_ - q.z_);
}

/// Distance of p from the pillar's axis minus its radius: positive outside the pillar.
inline double pillarSide(const Pillar& pillar, const Vector3& p) {
    const Vector3& a = pillar.direction;
    const double wx = p.x_ - pillar.point.x_;
    const double wy = p.y_ - pillar.point.y_;
    const double wz = p.z_ - pillar.point.z_;
    const double along = (wx * a.x_ + wy * a.y_) + wz * a.z_;
    const double rx = wx - a.x_ * along;
    const double ry = wy - a.y_ * along;
    const double rz = wz - a.z_ * along;
    return std::sqrt((rx * rx + ry * ry) + rz * rz) - pillar.radius;
}

/// Outward unit normal of the pillar at p: the radial direction from the axis.
Vector3 pillarNormal(const Pillar& pillar, const Vector3& p);

/// A straight path from side startSide to side endSide of a plane over time remaining slips
/// through it when it starts on the room's side (or within 1e-8 beyond) and ends more than 1e-8
/// beyond. time is where the sides interpolate to 0, or 0 for a start already beyond.
bool slipsThrough(double startSide, double endSide, double remaining, double& time);

/// A centre starting at origin with the given velocity slips into the pillar within time
/// remaining when it starts outside (or within 1e-8 inside) and comes more than 1e-8 inside,
/// even if it leaves again before the time is up. time is when it reaches the surface, from the
/// perpendicular parts of origin and velocity (no division by a small cross product), or 0 for
/// a start already inside.
bool slipsIntoPillar(const Pillar& pillar, const Vector3& origin, const Vector3& velocity,
                     double remaining, double& time);
