// Velocity arrows: where their ends lie, what they add to a frame (in front of what hides them
// only), and that switching them off gives back the frame without them exactly.
#include "render/velocity_arrows.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/scene.h"
#include "physics/scene_generator.h"
#include "render/frame.h"
#include "render/graphics.h"
#include "test_graphics_setup.h"
#include "test_window.h"

namespace {

TEST(VelocityArrows, FromTheCentreBeyondTheSurfaceInProportionToTheSpeed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Vector3 positions[] = {{10, 20, 30}, {0, 0, 0}, {1, 2, 3}, {5, 5, 5}, {-7, 8, -9}};
    const Vector3 velocities[] = {{3, 0, 4}, {0, 0, 0}, {nan, 1, 1}, Vector3(), {0, -0.5, 0}};
    float vertices[6 * 5];
    ASSERT_EQ(fillVelocityArrows(positions, velocities, 5, vertices), 2);
    // Speed 5: 20 + 50 from the centre, along (0.6, 0, 0.8).
    const float first[6] = {10, 20, 30, 10 + 42, 20, 30 + 56};
    // Speed 0.5: 20 + 5 straight down.
    const float second[6] = {-7, 8, -9, -7, 8 - 25, -9};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(vertices[i], first[i]) << i;
        EXPECT_FLOAT_EQ(vertices[6 + i], second[i]) << i;
    }
}

class ArrowFrame : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setUpSceneInTestWindow(images); }
    static void TearDownTestSuite() { images.leave(); }
    void SetUp() override {
        startSceneView();
        burstsFrozen = 1;
        velocityArrowsShown = 0;
    }
    void TearDown() override {
        burstsFrozen = 0;
        velocityArrowsShown = 0;
    }
    // The frame drawn twice, so that the room is lit as after a frame drawn the same way.
    static std::vector<std::uint8_t> frame() {
        drawFrame();
        drawFrame();
        return readFrame();
    }
    static inline ImageDirectory images;
};

// Where the frame just drawn puts a point, from the bottom-left.
void windowPoint(const Vector3& p, int& x, int& y) {
    GLdouble modelView[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0, wy = 0, wz = 0;
    gluProject(p.x(), p.y(), p.z(), modelView, projection, viewport, &wx, &wy, &wz);
    x = int(wx);
    y = int(wy);
}

bool white(const std::vector<std::uint8_t>& frame, int x, int y) {
    const std::size_t i = (std::size_t(y) * 640 + std::size_t(x)) * 3;
    return frame[i] > 240 && frame[i + 1] > 240 && frame[i + 2] > 240;
}

TEST_F(ArrowFrame, ShownBeyondTheBallHiddenBehindAPillarAndGoneWhenSwitchedOff) {
    ballCount = 2;
    // Moving right at 8: the arrow reaches 100 from the centre, 80 beyond the surface.
    ballPositions[0] = Vector3(-200, -100, 100);
    ballVelocities[0] = Vector3(8, 0, 0);
    // Behind the upright pillar, moving along z (toward the camera's left-right line's normal):
    // its arrow's tip lies behind the pillar too.
    ballPositions[1] = Vector3(0, -100, -200);
    ballVelocities[1] = Vector3(0, 0, -8);
    const auto without = frame();
    velocityArrowsShown = 1;
    const auto with = frame();
    const GLboolean lit = glIsEnabled(GL_LIGHTING);

    int x = 0;
    int y = 0;
    windowPoint(Vector3(-150, -100, 100), x, y); // halfway along the arrow's visible part
    EXPECT_TRUE(white(with, x, y));
    EXPECT_FALSE(white(without, x, y));
    windowPoint(Vector3(0, -100, -250), x, y); // the hidden one's tip
    EXPECT_FALSE(white(with, x, y));
    const FrameDifference difference = compareFrames(without, with);
    EXPECT_GT(difference.count, 30);
    EXPECT_LT(difference.count, 400); // lines, not more
    EXPECT_TRUE(lit);                 // the lighting is back on for what comes after

    velocityArrowsShown = 0;
    EXPECT_EQ(compareFrames(without, frame()).count, 0);
}

// Above ten balls the shaders draw them: their depth hides the arrows' inner parts as well.
TEST_F(ArrowFrame, TenThousandBallsEachGetTheirs) {
    placeBalls(10000, defaultSceneSeed);
    const auto without = frame();
    ASSERT_TRUE(sphereShadersReady(ballCount));
    velocityArrowsShown = 1;
    const auto with = frame();
    EXPECT_GT(compareFrames(without, with).count, 2000);
    velocityArrowsShown = 0;
    EXPECT_EQ(compareFrames(without, frame()).count, 0);
}

} // namespace
