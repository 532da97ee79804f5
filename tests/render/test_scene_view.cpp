// Where the free camera starts: the built-in view while the balls stay in the room, otherwise a
// view that takes in the room and the stack above it. Geometry only: no display needed.
#include "render/scene_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics/scene.h"
#include "physics/scene_generator.h"

namespace {

TEST(StartView, TheBuiltInViewWhileTheBallsStayInTheRoom) {
    for (double top : {-300.0, 0.0, 300.0}) {
        const StartView view = startViewFor(top);
        EXPECT_EQ(view.camera.x(), 0.0) << top;
        EXPECT_EQ(view.camera.y(), -50.0) << top;
        EXPECT_EQ(view.camera.z(), 1000.0) << top;
        EXPECT_EQ(view.farPlane, 1700.0) << top;
    }
}

// From the camera, looking along -z with a 50 degree vertical view in a 640 x 480 window: the
// room's corners and the framed top of the stack lie in view and nearer than the far plane.
TEST(StartView, AStackAboveTheRoomIsFramedWithTheRoom) {
    const double halfTangent = std::tan(25.0 * 3.14159265358979 / 180.0);
    for (double top : {340.0, 1000.0, 2135.0, 23651.0}) {
        SCOPED_TRACE(top);
        const StartView view = startViewFor(top);
        const Vector3& eye = view.camera;
        EXPECT_GT(eye.z(), 320.0 + 10.0) << "the eye is not in front of the room";
        const double framedTop = std::fmin(top + 20.0, highestFramed);
        for (double x : {-320.0, 320.0}) {
            for (double y : {-320.0, framedTop}) {
                for (double z : {-320.0, 320.0}) {
                    const double depth = eye.z() - z;
                    EXPECT_LE(std::fabs(y - eye.y()), depth * halfTangent)
                        << x << " " << y << " " << z;
                    EXPECT_LE(std::fabs(x - eye.x()), depth * halfTangent * 4.0 / 3.0);
                    EXPECT_LT((Vector3(x, y, z) - eye).length(), view.farPlane);
                }
            }
        }
        // The stack fills most of the view's height: nothing is framed from needlessly far.
        const double frontDepth = eye.z() - 320.0;
        EXPECT_GT(framedTop + 320.0, 0.8 * 2.0 * frontDepth * halfTangent);
    }
}

TEST(StartView, HighestBallCentre) {
    const struct {
        int balls;
        double low, high;
    } cases[] = {{1, 0, 300}, {10, 0, 300}, {10000, 2000, 2300}, {100000, 23000, 24500}};
    for (const auto& c : cases) {
        placeBalls(c.balls, defaultSceneSeed);
        const double top = highestBallCentre();
        EXPECT_GE(top, c.low) << c.balls;
        EXPECT_LE(top, c.high) << c.balls;
    }
}

} // namespace
