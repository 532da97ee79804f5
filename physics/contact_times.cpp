/*
 * Computes the surface contact times not written inline in the header: a backstop is the plane
 * moved backstopDistance against its normal, and a pillar becomes a circle by keeping only the
 * parts of position and velocity across its axis, where |w + t u| = r gives the quadratic;
 * pillarRadial returns the outward normal a ball is turned about.
 */
#include "physics/contact_times.h"

#include <cmath>

namespace {

Coords coords(const Vector3& v) {
    return {v.x_, v.y_, v.z_};
}

// The part of w across the unit axis a.
Coords across(const Coords& w, const Coords& a) {
    const double along = dot(w, a);
    return {w.x - a.x * along, w.y - a.y * along, w.z - a.z * along};
}

} // namespace

BoundaryPlane backstopOf(const BoundaryPlane& plane) {
    BoundaryPlane backstop = plane;
    backstop.point = plane.point - plane.normal * backstopDistance;
    return backstop;
}

double pillarContactTime(const Pillar& pillar, const Coords& p, const Coords& v) {
    const Coords axis = coords(pillar.direction);
    const Coords w = across(p - coords(pillar.point), axis);
    const Coords u = across(v, axis);
    // Half the rate of change of |w|^2.
    const double closing = dot(w, u);
    if (!(closing < 0.0)) {
        return never;
    }
    const double ww = dot(w, w);
    const double offset = std::sqrt(ww);
    const double r = pillar.radius;
    const double side = offset - r;
    // A centre deeper than surfaceSlack inside the tube is left alone: pillars act one way only.
    if (!(side >= -surfaceSlack)) {
        return never;
    }
    const double vv = dot(v, v);
    const double uu = dot(u, u);
    if (side <= 0.0) {
        return closesEnough(closing * closing, ww, uu, vv) ? 0.0 : never;
    }
    // |w + t u| = r; c = |w|^2 - r^2 without the cancellation.
    const double c = side * (offset + r);
    const double disc = closing * closing - uu * c;
    if (!closesEnough(disc, r * r, uu, vv)) {
        return never;
    }
    // The earlier root as c / (sqrt(disc) - b) with b = closing negative, so the denominator adds
    // two non-negative terms and nothing cancels.
    const double t = c / (std::sqrt(disc) - closing);
    return t < never ? t : never;
}

Coords pillarRadial(const Pillar& pillar, const Coords& p) {
    const Coords w = across(p - coords(pillar.point), coords(pillar.direction));
    const double length = std::sqrt(dot(w, w));
    if (!(length > 0.0)) {
        return {};
    }
    return {w.x / length, w.y / length, w.z / length};
}
