// When a centre moving in a straight line first reaches another centre or a collision surface:
// the earlier root of the quadratic its path gives, written so that nothing cancels (c / (-b +
// sqrt(b^2 - a c)) instead of (-b - sqrt(b^2 - a c)) / a). Only approaches count: a pair must
// close, a ball must move into the surface. Two kinds of approach are no contact:
// - a graze, closing at contact slower than grazeRatio of the speed across the line (for a
//   pillar, across its axis). Its time is ill-conditioned (the square root of rounding), so an
//   answer would turn the ball by a rounding-made angle; passed by, the straight path goes at
//   most R grazeRatio^2 / 2 (under 1e-10) deep before it leaves again.
// - an approach slower than rounding can account for, below roundingApproach of the speeds: an
//   answer would change no bit and find it again.
// Surfaces are one-way: a plane acts only on a centre on the room's side of it, a pillar only on
// one outside it, each up to surfaceSlack beyond. Planes are flat: every approach is a contact.
// Behind each wall and the floor a backstop turns back a ball outside the room, so that it
// comes in instead of drifting off: one-way like the plane, backstopDistance further out.
#pragma once

#include <cmath>
#include <limits>

#include "physics/scene.h"

/// A time that never comes: no contact.
inline constexpr double never = std::numeric_limits<double>::infinity();

/// Centre distance at which two balls touch: two radii of 20.
inline constexpr double touchDistance = 40.0;

/// A centre up to this far beyond a collision surface is on it.
inline constexpr double surfaceSlack = 1e-8;

/// Closing speeds below this fraction of the speeds involved are rounding, not contacts.
inline constexpr double roundingApproach = 1e-14;

/// Closing speeds below this fraction of the speed across the line of contact are grazes.
inline constexpr double grazeRatio = 1e-6;

/// How far beyond a wall or the floor its backstop lies: just within what a saved scene file may
/// hold beyond the room (savedRoomAllowance, 50), so that a ball turned back there saves and
/// loads again.
inline constexpr double backstopDistance = 50.0 - 1e-6;

/// The backstop of a plane: the same normal, backstopDistance further out.
BoundaryPlane backstopOf(const BoundaryPlane& plane);

/// Three doubles without the validity tag: the engine's positions and velocities. No member
/// initializers, so that the engine's arrays of them stay untouched zero pages until used.
struct Coords {
    double x;
    double y;
    double z;
};

/// (a.x*b.x + a.y*b.y) + a.z*b.z
inline double dot(const Coords& a, const Coords& b) {
    return (a.x * b.x + a.y * b.y) + a.z * b.z;
}

/// a - b
inline Coords operator-(const Coords& a, const Coords& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

/// Whether a closing speed s is a contact, given as s^2 times scale: not a graze against the speed
/// across, a = |across|^2, nor rounding against the speeds, speeds2 = the sum of |v|^2.
inline bool closesEnough(double s2scaled, double scale, double a, double speeds2) {
    return s2scaled > (grazeRatio * grazeRatio) * scale * a &&
           s2scaled > (roundingApproach * roundingApproach) * scale * speeds2;
}

/// The pair contact time once b = dp . dv is known to be negative (the centres approach), with
/// dd = |dp|^2 and a = |dv|^2: see pairContactTime. The engine's scan calls it inline.
inline double approachingPairTime(double b, double dd, double a, double speeds2) {
    const double c = dd - touchDistance * touchDistance;
    if (c <= 0.0) {
        // Touching or overlapping: the closing speed is -b / |dp|.
        return closesEnough(b * b, dd, a, speeds2) ? 0.0 : never;
    }
    // At the root, dp + t dv is touchDistance long and closes at sqrt(disc) / touchDistance.
    const double disc = b * b - a * c;
    if (!closesEnough(disc, touchDistance * touchDistance, a, speeds2)) {
        return never;
    }
    const double t = c / (std::sqrt(disc) - b);
    return t < never ? t : never;
}

/// Time from now until |dp + t dv| = touchDistance, where dp = pj - pi and dv = vj - vi now, and
/// speeds2 = |vi|^2 + |vj|^2 scales what counts as rounding. 0 when the centres already touch
/// (or overlap) and approach; never when they do not approach, pass by or graze.
inline double pairContactTime(const Coords& dp, const Coords& dv, double speeds2) {
    // d/dt |dp + t dv|^2 = 2 (b + a t).
    const double b = dot(dp, dv);
    if (!(b < 0.0)) {
        return never;
    }
    return approachingPairTime(b, dot(dp, dp), dot(dv, dv), speeds2);
}

/// Time from now until the centre p moving at v reaches the plane from the room's side: 0 when
/// it lies on the plane (or up to surfaceSlack beyond) moving out; never when it moves along or
/// away, or lies further beyond.
inline double planeContactTime(const BoundaryPlane& plane, const Coords& p, const Coords& v) {
    const Coords n{plane.normal.x_, plane.normal.y_, plane.normal.z_};
    const Coords point{plane.point.x_, plane.point.y_, plane.point.z_};
    const double side = dot(n, p - point);
    const double normalSpeed = dot(n, v);
    if (!(normalSpeed < 0.0) || !(side >= -surfaceSlack)) {
        return never;
    }
    if (side <= 0.0) {
        return 0.0;
    }
    const double t = side / -normalSpeed;
    return t < never ? t : never;
}

/// Time from now until the centre p moving at v reaches the pillar's collision radius from
/// outside: 0 when it lies on the surface (or up to surfaceSlack inside) moving in; never when it
/// does not approach the axis, misses, or lies deeper inside.
double pillarContactTime(const Pillar& pillar, const Coords& p, const Coords& v);

/// Outward unit normal of the pillar at p: (w - A (w . A)) / |...| with w = p - point.
Coords pillarRadial(const Pillar& pillar, const Coords& p);
