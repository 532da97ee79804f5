#include "physics/contact_times.h"

#include <cmath>

namespace {

constexpr double rounding2 = roundingApproach * roundingApproach;
constexpr double graze2 = grazeRatio * grazeRatio;

// Whether a closing speed s, given as s^2 scale, is a contact: not a graze against the speed
// across, a = |across|^2, and not rounding against the speeds, speeds2 = |v|^2 summed.
bool closesEnough(double s2scaled, double scale, double a, double speeds2) {
    return s2scaled > graze2 * scale * a && s2scaled > rounding2 * scale * speeds2;
}

Coords coords(const Vector3& v) {
    return {v.x_, v.y_, v.z_};
}

// The part of w across the unit axis a.
Coords across(const Coords& w, const Coords& a) {
    const double along = dot(w, a);
    return {w.x - a.x * along, w.y - a.y * along, w.z - a.z * along};
}

} // namespace

double pairContactTime(const Coords& dp, const Coords& dv, double speeds2) {
    // d/dt |dp + t dv|^2 = 2 (b + a t).
    const double b = dot(dp, dv);
    if (!(b < 0.0)) {
        return never;
    }
    const double dd = dot(dp, dp);
    const double a = dot(dv, dv);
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

double planeContactTime(const BoundaryPlane& plane, const Coords& p, const Coords& v) {
    const Coords n = coords(plane.normal);
    const double side = dot(n, p - coords(plane.point));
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
