/*
 * Finds where a ray runs inside a sphere or an infinite cylinder by turning each into a t^2 + 2 b
 * t + c = 0 and solving it in roots. The cylinder first drops the parts of offset and direction
 * that lie along its axis.
 */
#include "physics/ray_spans.h"

#include <cmath>
#include <limits>

namespace {

// The roots of a t^2 + 2 b t + c = 0 (a > 0) as an open stretch; none when they coincide or are
// not real.
RaySpan roots(double a, double b, double c) {
    RaySpan span;
    // The discriminant quartered, since b is half the linear term. E.g. a 1, b -5, c 16: disc 9, q
    // 8, roots 8 and 2, span (2, 8).
    const double disc = b * b - a * c;
    if (!(disc > 0.0)) {
        return span;
    }
    // Not 0: disc > 0.
    const double q = b >= 0.0 ? -b - std::sqrt(disc) : -b + std::sqrt(disc);
    const double first = q / a;
    const double second = c / q;
    span.enter = first < second ? first : second;
    span.leave = first < second ? second : first;
    span.hit = std::isfinite(span.enter) && std::isfinite(span.leave);
    return span;
}

} // namespace

RaySpan sphereSpan(const Vector3& origin, const Vector3& direction, const Vector3& centre,
                   double radius) {
    const Vector3 w = origin - centre;
    return roots(dot(direction, direction), dot(direction, w), dot(w, w) - radius * radius);
}

RaySpan cylinderSpan(const Vector3& origin, const Vector3& direction, const Vector3& point,
                     const Vector3& axis, double radius) {
    const Vector3 offset = origin - point;
    const Vector3 w = offset - axis * dot(offset, axis);
    const Vector3 u = direction - axis * dot(direction, axis);
    const double a = dot(u, u);
    const double c = dot(w, w) - radius * radius;
    // a is 0 when direction runs along the axis: the line then lies inside everywhere if its start
    // is strictly within the radius, otherwise nowhere.
    if (!(a > 0.0)) {
        RaySpan span;
        if (c < 0.0) {
            const double far = std::numeric_limits<double>::infinity();
            span = {-far, far, true};
        }
        return span;
    }
    return roots(a, dot(u, w), c);
}
