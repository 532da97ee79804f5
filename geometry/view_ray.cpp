/*
 * Builds a camera frame as gluLookAt places it, turns it into the frame of a scene rotated about
 * y, and then casts per-pixel rays and meets them with planes, all in doubles. A function that
 * cannot produce finite, non-zero axes returns an invalid frame or false instead. turnedAboutY and
 * pixelRay pass on or refuse an invalid frame, so nothing comes out of them unless lookAtFrame
 * succeeded.
 */
#include "geometry/view_ray.h"

#include <cmath>
#include <numbers>

#include "geometry/matrix3.h"

namespace {

bool finite(const Vector3& v) {
    return v.isValid() && std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

} // namespace

ViewFrame lookAtFrame(const Vector3& eye, const Vector3& target, const Vector3& upHint) {
    ViewFrame frame;
    // Each component is checked for being finite as well as the vector for isValid.
    if (!finite(eye) || !finite(target) || !finite(upHint)) {
        return frame;
    }
    const Vector3 ahead = target - eye;
    // Eye and target at the same point leave no direction to look in.
    if (ahead.length() < zeroTolerance) {
        return frame;
    }
    const Vector3 forward = unit(ahead);
    Vector3 side;
    cross(forward, upHint, side);
    // unit() would leave a vector this short as zero: there is no right axis to take.
    if (side.length() < zeroTolerance) {
        return frame;
    }
    frame.eye = eye;
    frame.forward = forward;
    frame.right = unit(side);
    // right and forward are unit length and at right angles, so their cross product is already
    // unit length without normalising.
    cross(frame.right, frame.forward, frame.up);
    frame.valid = true;
    return frame;
}

ViewFrame turnedAboutY(const ViewFrame& frame, double degrees) {
    if (!frame.valid) {
        return frame;
    }
    const Matrix3 back(0.0, -degrees * std::numbers::pi / 180.0, 0.0);
    ViewFrame turned;
    // The eye is turned with the axes, since it is a point in the scene's frame as well.
    turned.eye = back * frame.eye;
    turned.right = back * frame.right;
    turned.up = back * frame.up;
    turned.forward = back * frame.forward;
    turned.valid = true;
    return turned;
}

bool pixelRay(const ViewFrame& frame, double tanHalfHeight, int width, int height, int x, int y,
              Ray3& ray) {
    if (!frame.valid || width <= 0 || height <= 0) {
        return false;
    }
    // For width 200 and x 0 the factor is 2*0.5/200 - 1 = -0.995, near the left edge, while x 99
    // gives -0.005, near the centre. y counts downward, so upward has the opposite sign.
    const double across = (2.0 * (x + 0.5) / width - 1.0) * tanHalfHeight * width / height;
    const double upward = (1.0 - 2.0 * (y + 0.5) / height) * tanHalfHeight;
    ray.origin = frame.eye;
    ray.direction = unit(frame.forward + frame.right * across + frame.up * upward);
    return true;
}

bool rayPlanePoint(const Ray3& ray, const Vector3& planePoint, const Vector3& normal,
                   double minimumDistance, Vector3& point) {
    const double rate = dot(ray.direction, normal);
    // Written as !(>=) so that a NaN rate is refused along with a near-zero one.
    if (!(std::fabs(rate) >= zeroTolerance)) {
        return false;
    }
    const double t = dot(planePoint - ray.origin, normal) / rate;
    // A NaN t fails the >= test, and an infinite t is refused explicitly.
    if (!(t >= minimumDistance) || !std::isfinite(t)) {
        return false;
    }
    point = ray.origin + ray.direction * t;
    return true;
}
