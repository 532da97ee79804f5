// A perspective camera's frame and the ray from its eye through a pixel: what the user points at,
// worked out from the numbers the frame is drawn with instead of read back from the GL.
#pragma once

#include "geometry/vector3.h"

/// A camera: its eye, and its right, up and forward axes (unit length, at right angles to each
/// other). Not valid when the axes could not be made.
struct ViewFrame {
    Vector3 eye;
    Vector3 right;
    Vector3 up;
    Vector3 forward;
    bool valid = false;
};

/// A half-line from origin along direction (unit length).
struct Ray3 {
    Vector3 origin;
    Vector3 direction;
};

/// The camera gluLookAt(eye, target, upHint) places: forward = unit(target - eye),
/// right = unit(forward x upHint), up = right x forward. Not valid when an input is invalid or
/// not finite, or when target - eye or forward x upHint is shorter than zeroTolerance (no
/// direction to look in, or looking along upHint).
ViewFrame lookAtFrame(const Vector3& eye, const Vector3& target, const Vector3& upHint);

/// The same camera in the frame of a scene drawn turned by degrees about the y axis (as by
/// glRotatef(degrees, 0, 1, 0) after the camera): eye and axes turned by -degrees.
ViewFrame turnedAboutY(const ViewFrame& frame, double degrees);

/// The ray from the eye through the centre of pixel (x, y), counted from the top-left corner of a
/// width x height viewport, for a perspective projection whose vertical half-angle has tangent
/// tanHalfHeight and whose aspect is width / height: direction unit(forward + right a + up b) with
/// a = (2 (x + 0.5) / width - 1) tanHalfHeight width / height, b = (1 - 2 (y + 0.5) / height)
/// tanHalfHeight. False (ray untouched) when the frame is not valid or the viewport is empty.
bool pixelRay(const ViewFrame& frame, double tanHalfHeight, int width, int height, int x, int y,
              Ray3& ray);

/// Where the ray meets the plane through planePoint with the given normal, at a distance of
/// at least minimumDistance from its origin: origin + t direction with
/// t = (planePoint - origin) . normal / (direction . normal). False (point untouched) when the ray
/// runs parallel to the plane (|direction . normal| < zeroTolerance) or meets it nearer than
/// minimumDistance or behind.
bool rayPlanePoint(const Ray3& ray, const Vector3& planePoint, const Vector3& normal,
                   double minimumDistance, Vector3& point);
