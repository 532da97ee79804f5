// The camera frame and the ray through a pixel, checked against where a perspective view puts
// known points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/view_ray.h"

namespace {

// The tangent of 25 degrees, handed to pixelRay as the tangent of half the vertical field of view.
// The projection check below divides vertical offsets by depth times this, and horizontal ones by
// depth times this times the aspect.
constexpr double tan25 = 0.46630765815499858;

// A tolerance of 0.0 demands exact equality of each component.
void expectNear(const Vector3& v, double x, double y, double z, double tolerance = 1e-12) {
    EXPECT_NEAR(v.x(), x, tolerance);
    EXPECT_NEAR(v.y(), y, tolerance);
    EXPECT_NEAR(v.z(), z, tolerance);
}

// Distance of point from the line of the ray.
double missDistance(const Ray3& ray, const Vector3& point) {
    // Subtracting the part of w along the direction leaves its perpendicular part. Its length is
    // the distance only when the direction has unit length, which the ray tests check.
    const Vector3 w = point - ray.origin;
    return (w - ray.direction * dot(w, ray.direction)).length();
}

TEST(ViewRay, LookAtGivesARightHandedFrameFacingTheTarget) {
    const struct {
        const char* name;
        Vector3 eye, target;
    } cases[] = {
        {"the start view", {0, -50, 1000}, {0, -50, 990}},
        {"from above and beside", {449, 430, 10}, {199.5, 179.9, 10.5}},
        {"looking back along +z", {10, 20, -900}, {12, 18, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewFrame frame = lookAtFrame(c.eye, c.target, Vector3(0, 1, 0));
        ASSERT_TRUE(frame.valid);
        const Vector3 toward = unit(c.target - c.eye);
        expectNear(frame.forward, toward.x(), toward.y(), toward.z());
        for (const Vector3* axis : {&frame.right, &frame.up, &frame.forward}) {
            EXPECT_NEAR(axis->length(), 1.0, 1e-12);
        }
        EXPECT_NEAR(dot(frame.right, frame.up), 0.0, 1e-12);
        EXPECT_NEAR(dot(frame.right, frame.forward), 0.0, 1e-12);
        EXPECT_NEAR(dot(frame.up, frame.forward), 0.0, 1e-12);
        // Right-handed, up on the side of the world's up, right level.
        Vector3 rightCrossUp;
        // Right cross up equal to minus forward means the camera looks down its own -z axis, as in
        // an OpenGL view.
        cross(frame.right, frame.up, rightCrossUp);
        expectNear(rightCrossUp, -frame.forward.x(), -frame.forward.y(), -frame.forward.z());
        EXPECT_GT(frame.up.y(), 0.0);
        // Level: with world up (0, 1, 0), right must have no y component.
        EXPECT_NEAR(frame.right.y(), 0.0, 1e-12);
    }
    const ViewFrame start =
        lookAtFrame(Vector3(0, -50, 1000), Vector3(0, -50, 990), Vector3(0, 1, 0));
    expectNear(start.right, 1, 0, 0);
    expectNear(start.up, 0, 1, 0);
}

// A frame is refused when the eye and target coincide, when the view runs along the world's up in
// either direction, or when the eye is unusable. A refused frame makes pixelRay fail without
// writing its ray, and makes turnedAboutY give a refused frame.
TEST(ViewRay, NoFrameWithoutADirectionToLookIn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        Vector3 eye, target;
    } cases[] = {
        {"target at the eye", {5, 5, 5}, {5, 5, 5}}, {"straight up", {0, 0, 0}, {0, 100, 0}},
        {"straight down", {0, 0, 0}, {0, -3, 0}},    {"eye not a number", {nan, 0, 0}, {0, 0, -1}},
        {"eye invalid", Vector3(), {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewFrame frame = lookAtFrame(c.eye, c.target, Vector3(0, 1, 0));
        EXPECT_FALSE(frame.valid);
        // Seeded with sevens so that any write by the failing call would show.
        Ray3 ray{Vector3(7, 7, 7), Vector3(0, 0, 1)};
        EXPECT_FALSE(pixelRay(frame, tan25, 640, 480, 1, 1, ray));
        expectNear(ray.origin, 7, 7, 7); // untouched
        EXPECT_FALSE(turnedAboutY(frame, 30.0).valid);
    }
}

// A point of the scene lies on the ray through the pixel the perspective view draws it at:
// x_window = (1 + x_eye / (-z_eye tan aspect)) width / 2, y counted down from the top.
TEST(ViewRay, RayThroughThePixelOfAPointPassesThroughIt) {
    const ViewFrame frame =
        lookAtFrame(Vector3(30, 80, 1500), Vector3(-20, 0, 0), Vector3(0, 1, 0));
    ASSERT_TRUE(frame.valid);
    const int sizes[][2] = {{640, 480}, {300, 600}, {1280, 1024}};
    const Vector3 points[] = {{0, 0, 0}, {-250, 200, -100}, {280, -290, 250}, {-20, 0, 0}};
    for (const auto& size : sizes) {
        const int width = size[0];
        const int height = size[1];
        const double aspect = double(width) / height;
        for (const Vector3& point : points) {
            const Vector3 w = point - frame.eye;
            const double depth = dot(w, frame.forward);
            const double xNdc = dot(w, frame.right) / (depth * tan25 * aspect);
            const double yNdc = dot(w, frame.up) / (depth * tan25);
            ASSERT_LT(std::fabs(xNdc), 1.0);
            ASSERT_LT(std::fabs(yNdc), 1.0);
            // NDC to window: x runs from 0 at the left edge to width at the right, and y is
            // flipped because rows count down from the top. Truncating to int picks the pixel that
            // holds the point.
            const double xWindow = (1.0 + xNdc) * width / 2.0;
            const double yWindow = (1.0 - yNdc) * height / 2.0;
            Ray3 ray;
            ASSERT_TRUE(pixelRay(frame, tan25, width, height, int(xWindow), int(yWindow), ray));
            expectNear(ray.origin, frame.eye.x(), frame.eye.y(), frame.eye.z(), 0.0);
            EXPECT_NEAR(ray.direction.length(), 1.0, 1e-12);
            // Within the half pixel the pixel's centre may lie off the point, at its depth.
            const double pixelSize = 2.0 * depth * tan25 / height;
            EXPECT_LE(missDistance(ray, point), 0.75 * pixelSize)
                << width << "x" << height << " " << point.x() << " " << point.y();
        }
    }
}

// At 640 by 480 the middle falls on the corner shared by pixels 319 and 320 across and 239 and 240
// down. Their centres sit symmetrically about that corner, so their two unit directions sum along
// forward, (0, 0, -1).
TEST(ViewRay, TheMiddleOfAnEvenViewportLooksAlongForwardBetweenItsFourCentrePixels) {
    const ViewFrame frame =
        lookAtFrame(Vector3(0, -50, 1000), Vector3(0, -50, 990), Vector3(0, 1, 0));
    Ray3 upperLeft;
    Ray3 lowerRight;
    ASSERT_TRUE(pixelRay(frame, tan25, 640, 480, 319, 239, upperLeft));
    ASSERT_TRUE(pixelRay(frame, tan25, 640, 480, 320, 240, lowerRight));
    const Vector3 middle = unit(upperLeft.direction + lowerRight.direction);
    expectNear(middle, 0, 0, -1);
    EXPECT_LT(upperLeft.direction.x(), 0.0); // left
    EXPECT_GT(upperLeft.direction.y(), 0.0); // up
    // The top row looks up by half the field of view, less half a pixel.
    Ray3 top;
    ASSERT_TRUE(pixelRay(frame, tan25, 640, 480, 320, 0, top));
    // Row 0's centre is half a pixel down, at yNdc = 1 - 0.5 x 2 / 480 = 1 - 1/480, so its upward
    // slope is tan25 times that.
    EXPECT_NEAR(top.direction.y() / -top.direction.z(), tan25 * (1.0 - 1.0 / 480.0), 1e-12);
    EXPECT_FALSE(pixelRay(frame, tan25, 0, 480, 0, 0, top));
    EXPECT_FALSE(pixelRay(frame, tan25, 640, 0, 0, 0, top));
}

// The scene is drawn turned by glRotatef(angle, 0, 1, 0): a point p shows where the unturned
// camera sees Ry(angle) p.
TEST(ViewRay, TurningTheSceneTurnsTheCameraTheOtherWayInIt) {
    // turnedAboutY(camera, a) moves the camera by Ry(-a) in the scene. At 90 degrees the eye (0,
    // -50, 1000) goes to (-1000, -50, 0) and forward (0, 0, -1) goes to (1, 0, 0). Up stays (0, 1,
    // 0) because the turn is about y.
    const ViewFrame camera =
        lookAtFrame(Vector3(0, -50, 1000), Vector3(0, -50, 990), Vector3(0, 1, 0));
    const struct {
        double degrees;
        Vector3 eye, forward, right;
    } cases[] = {
        {0.0, {0, -50, 1000}, {0, 0, -1}, {1, 0, 0}},
        // Turned by 90, the scene's -x half faces the camera: its eye lies at -x looking along +x.
        {90.0, {-1000, -50, 0}, {1, 0, 0}, {0, 0, 1}},
        {-90.0, {1000, -50, 0}, {-1, 0, 0}, {0, 0, -1}},
        {180.0, {0, -50, -1000}, {0, 0, 1}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const ViewFrame turned = turnedAboutY(camera, c.degrees);
        ASSERT_TRUE(turned.valid);
        // Eye coordinates near 1000, and a cosine of 90 degrees that is not exactly zero in
        // doubles, need the looser 1e-9.
        expectNear(turned.eye, c.eye.x(), c.eye.y(), c.eye.z(), 1e-9);
        expectNear(turned.forward, c.forward.x(), c.forward.y(), c.forward.z());
        expectNear(turned.right, c.right.x(), c.right.y(), c.right.z());
        expectNear(turned.up, 0, 1, 0);
    }
}

// rayPlanePoint reports a hit only at a distance along the ray of at least the minimum, whichever
// way the normal points. It leaves the point untouched on a miss; the ray here starts at z = 100
// heading toward -z.
TEST(ViewRay, RayMeetsAPlaneOnlyAheadAndAcross) {
    const Ray3 ray{Vector3(0, 0, 100), Vector3(0, 0, -1)};
    // The plane at z = 200 lies 100 behind the start, and the one at z = 95 only 5 ahead, under
    // the minimum of 10. The one at y = 3 runs parallel to the ray and never meets it.
    const struct {
        const char* name;
        Vector3 point, normal;
        double minimum;
        bool meets;
        Vector3 at;
    } cases[] = {
        {"facing it", {5, 5, 0}, {0, 0, 1}, 0.0, true, {0, 0, 0}},
        {"normal either way", {5, 5, 0}, {0, 0, -1}, 0.0, true, {0, 0, 0}},
        {"slanted", {0, 0, 0}, unit(Vector3(0, 1, 1)), 0.0, true, {0, 0, 0}},
        {"behind", {0, 0, 200}, {0, 0, 1}, 0.0, false, {}},
        {"nearer than the minimum", {0, 0, 95}, {0, 0, 1}, 10.0, false, {}},
        {"parallel", {0, 3, 0}, {0, 1, 0}, 0.0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 at(9, 9, 9);
        EXPECT_EQ(rayPlanePoint(ray, c.point, c.normal, c.minimum, at), c.meets);
        if (c.meets) {
            expectNear(at, c.at.x(), c.at.y(), c.at.z());
        } else {
            expectNear(at, 9, 9, 9);
        }
    }
}

} // namespace
