// What the pointer points at, worked out from the scene's numbers, against what drawFrame draws
// there: the ray through a ball's pixel passes through its centre, and a ball is picked exactly
// where it shows, around pillars and walls, under either camera and however the scene is turned.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>

#include "physics/ball_pick.h"
#include "physics/scene.h"
#include "render/frame.h"
#include "render/scene_view.h"
#include "test_graphics_setup.h"
#include "test_window.h"

namespace {

class PointerRay : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setUpSceneInTestWindow(images); }
    static void TearDownTestSuite() { images.leave(); }
    void SetUp() override {
        startSceneView();
        burstsFrozen = 1;
    }
    void TearDown() override {
        followBall = 0;
        sceneAngle = 0.0f;
        cameraPosition = Vector3(0, -50, 1000);
        burstsFrozen = 0;
    }
    static inline ImageDirectory images;
};

struct Camera {
    const char* name;
    int follow;
    float angle;
    Vector3 eye; // the free camera's
};

const Camera cameras[] = {
    {"free camera", 0, 0.0f, {0, -50, 1000}},
    {"turned 30 degrees", 0, 30.0f, {0, -50, 1000}},
    {"turned 135 degrees, moved in", 0, 135.0f, {0, -50, 700}},
    {"turned back 250 degrees", 0, -250.0f, {0, -50, 1000}},
    {"follow camera", 1, 0.0f, {0, -50, 1000}},
    {"follow camera, turned 60 degrees", 1, 60.0f, {0, -50, 1000}},
};

void useCamera(const Camera& camera) {
    followBall = camera.follow;
    sceneAngle = camera.angle;
    cameraPosition = camera.eye;
}

// The window pixel (from the top-left, as the pointer reports it) where the frame just drawn put
// a point, by the GL's own matrices.
bool drawnAt(const Vector3& p, double& x, double& y) {
    GLdouble modelView[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0, wy = 0, wz = 0;
    if (gluProject(p.x(), p.y(), p.z(), modelView, projection, viewport, &wx, &wy, &wz) !=
            GL_TRUE ||
        wz < 0.0 || wz > 1.0) {
        return false;
    }
    x = wx;
    y = viewport[3] - wy;
    return true;
}

TEST_F(PointerRay, TheRayThroughWhereABallIsDrawnPassesThroughItsCentre) {
    for (const Camera& camera : cameras) {
        SCOPED_TRACE(camera.name);
        useCamera(camera);
        drawFrame();
        int seen = 0;
        for (int k = 0; k < ballCount; ++k) {
            double x = 0.0;
            double y = 0.0;
            if (!drawnAt(ballPositions[k], x, y) || x < 0 || y < 0 || x >= 640 || y >= 480) {
                continue;
            }
            ++seen;
            Ray3 ray;
            ASSERT_TRUE(sceneRayThroughPixel(640, 480, int(x), int(y), ray));
            const Vector3 w = ballPositions[k] - ray.origin;
            const double miss = (w - ray.direction * dot(w, ray.direction)).length();
            // A pixel at that depth, the most the pixel's centre lies off the point.
            const double pixel = 2.0 * dot(w, ray.direction) * halfViewTangent / 480.0;
            EXPECT_LE(miss, pixel) << "ball " << k;
        }
        EXPECT_GE(seen, 3);
    }
}

// A lone red ball against the crafted room (blue walls, green floor, yellow pillars): over a
// grid of pixels, the ball is picked where it shows red, bar a pixel's width at its rim and at
// the pillars' edges, which are drawn with 20 sides.
TEST_F(PointerRay, ABallIsPickedWhereItShows) {
    const Vector3 places[] = {
        {150, -100, 100},  // in the open
        {-70, -60, -150},  // half behind the upright pillar
        {-200, 330, -345}, // behind the back wall, its top showing over it
    };
    ballCount = 1;
    ballVelocities[0] = Vector3(0, 0, 0);
    for (const Camera& camera : cameras) {
        if (camera.follow != 0) {
            continue; // the follow camera looks at ball 0 itself
        }
        for (const Vector3& place : places) {
            SCOPED_TRACE(camera.name);
            SCOPED_TRACE(place.x());
            useCamera(camera);
            ballPositions[0] = place;
            drawFrame();
            const auto frame = readFrame();
            int shown = 0;
            int disagree = 0;
            for (int y = 0; y < 480; y += 2) {
                for (int x = 0; x < 640; x += 2) {
                    const std::size_t i = (std::size_t(479 - y) * 640 + std::size_t(x)) * 3;
                    const int r = frame[i];
                    const int g = frame[i + 1];
                    const int b = frame[i + 2];
                    const bool red = r > g + 30 && r > b + 30;
                    Ray3 ray;
                    ASSERT_TRUE(sceneRayThroughPixel(640, 480, x, y, ray));
                    const bool picked = pickBall(ray.origin, ray.direction).ball == 0;
                    shown += red ? 1 : 0;
                    disagree += red != picked ? 1 : 0;
                }
            }
            if (shown > 0) {
                EXPECT_LE(disagree, 2 + shown / 8) << shown << " red";
            } else {
                EXPECT_EQ(disagree, 0);
            }
        }
    }
}

} // namespace
