// The hands in the scene through the window's callbacks: a press on a ball holds it and the
// pointer moves it (alone while paused), letting go throws it; B shoots a ball and R takes the
// shot ones away.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/controls.h"
#include "app/grab.h"
#include "app/idle.h"
#include "app/mouse.h"
#include "app/physics_panel.h"
#include "app/reset.h"
#include "app/run_state.h"
#include "app/shoot.h"
#include "app/window.h"
#include "physics/held_ball.h"
#include "physics/scene.h"
#include "physics/simulation.h"
#include "render/frame.h"
#include "render/scene_view.h"
#include "test_window.h"

namespace {

void noDisplay() {}

class Hands : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestWindow();
        glutDisplayFunc(noDisplay);
        pumpEvents();
        setUpSceneValues();
        timeStep = 0.6;
        followBall = 0;
        sceneAngle = 0.0f;
        cameraPosition = Vector3(0, -50, 1000);
        physicsEngine = PhysicsEngine::Classic;
        simulationPaused = 0;
        stepsRequested = 0;
        helpShown = 0;
        ballsChosen = builtInBallCount;
        simulatedTime = 0.0;
        contactSound = nullptr;
        heldBall = -1;
        onReshape(640, 480);
        rememberStartView();
    }
    void TearDown() override {
        heldBall = -1;
        physicsEngine = PhysicsEngine::Classic;
        simulationPaused = 0;
        helpShown = 0;
        clearShotNotice();
    }
};

// The window pixel (from the top-left) where the camera shows point p.
void pixelOf(const Vector3& p, int& x, int& y) {
    const ViewFrame view = sceneViewFrame();
    const Vector3 w = p - view.eye;
    const double depth = dot(w, view.forward);
    const double across = dot(w, view.right) / (depth * halfViewTangent * 640.0 / 480.0);
    const double upward = dot(w, view.up) / (depth * halfViewTangent);
    x = int(std::floor((1.0 + across) * 320.0));
    y = int(std::floor((1.0 - upward) * 240.0));
}

TEST_F(Hands, WhilePausedAHeldBallFollowsThePointerAloneAndDropsWhenLetGo) {
    onKey('p', 0, 0);
    const Vector3 others[] = {ballPositions[1], ballPositions[2], ballPositions[9]};
    int x = 0;
    int y = 0;
    pixelOf(ballPositions[0], x, y);
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    ASSERT_EQ(heldBall, 0);
    const double depth = dot(ballPositions[0] - sceneViewFrame().eye, sceneViewFrame().forward);
    // Up and left by 40 pixels, in two moves.
    onMouseDrag(x - 20, y - 20);
    stepSimulation();
    onMouseDrag(x - 40, y - 40);
    stepSimulation();
    stepSimulation();
    int nowX = 0;
    int nowY = 0;
    pixelOf(ballPositions[0], nowX, nowY);
    EXPECT_NEAR(nowX, x - 40, 1);
    EXPECT_NEAR(nowY, y - 40, 1);
    // In the plane that faces the camera: as far from it as before.
    EXPECT_NEAR(dot(ballPositions[0] - sceneViewFrame().eye, sceneViewFrame().forward), depth,
                1e-6);
    EXPECT_EQ(ballPositions[1].x(), others[0].x());
    EXPECT_EQ(ballPositions[2].y(), others[1].y());
    EXPECT_EQ(ballPositions[9].z(), others[2].z());
    EXPECT_EQ(simulatedTime, 0.0);

    onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x - 40, y - 40);
    EXPECT_EQ(heldBall, -1);
    EXPECT_EQ(ballVelocities[0].length(), 0.0); // nothing moved in time: no throw
    onKey('p', 0, 0);
    const double height = ballPositions[0].y();
    for (int call = 0; call < 20; ++call) {
        stepSimulation();
    }
    EXPECT_LT(ballPositions[0].y(), height); // it falls
}

TEST_F(Hands, WhileRunningAHeldBallIsCarriedAndThrown) {
    int x = 0;
    int y = 0;
    pixelOf(ballPositions[2], x, y);
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    ASSERT_EQ(heldBall, 2);
    // Carried to the right, a few pixels each step.
    for (int call = 1; call <= 30; ++call) {
        onMouseDrag(x + 3 * call, y);
        stepSimulation();
    }
    int nowX = 0;
    int nowY = 0;
    pixelOf(ballPositions[2], nowX, nowY);
    EXPECT_NEAR(nowX, x + 90, 2);
    EXPECT_NEAR(nowY, y, 2);
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x + 90, y);
    EXPECT_EQ(heldBall, -1);
    // Thrown to the right as it was carried, and from now on gravity pulls it.
    const Vector3 thrown = ballVelocities[2];
    EXPECT_GT(dot(thrown, sceneViewFrame().right), 1.0);
    stepSimulation();
    EXPECT_LT(ballVelocities[2].y(), thrown.y());
}

TEST_F(Hands, APressOnNoBallTurnsTheScene) {
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 10);
    EXPECT_EQ(heldBall, -1);
    onMouseDrag(260, 10);
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 260, 10);
    EXPECT_EQ(sceneAngle, 90.0f);
}

TEST_F(Hands, ResetLetsGoOfAHeldBall) {
    advanceSimulation();
    const Vector3 afterOneStep = ballPositions[0];
    setUpSceneValues();
    sceneAngle = 0.0f;
    int x = 0;
    int y = 0;
    pixelOf(ballPositions[0], x, y);
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    ASSERT_EQ(heldBall, 0);
    onKey('r', 0, 0);
    EXPECT_EQ(heldBall, -1);
    // The pointer moves on: neither the ball follows it nor does the scene turn.
    onMouseDrag(x + 50, y - 50);
    stepSimulation();
    EXPECT_EQ(sceneAngle, 0.1f);
    EXPECT_EQ(ballPositions[0].x(), afterOneStep.x());
    EXPECT_EQ(ballPositions[0].y(), afterOneStep.y());
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x + 50, y - 50);
}

TEST_F(Hands, BShootsBallsPastTenWithTheExactEngineAndRTakesThemAway) {
    for (int shot = 1; shot <= 3; ++shot) {
        onKey(shot == 2 ? 'B' : 'b', 0, 0);
        EXPECT_EQ(ballCount, builtInBallCount + shot);
        stepSimulation();
    }
    EXPECT_EQ(physicsEngine, PhysicsEngine::Exact);
    EXPECT_EQ(shotNotice(glutGet(GLUT_ELAPSED_TIME)), nullptr);
    onKey('r', 0, 0);
    EXPECT_EQ(ballCount, builtInBallCount);
    EXPECT_EQ(physicsEngine, PhysicsEngine::Classic);
}

TEST_F(Hands, WhenNothingCanBeFiredThePanelSaysWhyForAMoment) {
    const struct {
        const char* name;
        int balls;
        Vector3 camera; // looking along -z
        const char* notice;
    } cases[] = {
        {"the ball limit", maxBalls, {0, -50, 1000}, "100,000 balls max"},
        {"a view past the room", 10, {1000, -50, 1000}, "no free spot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ballCount = c.balls;
        cameraPosition = c.camera;
        const int now = glutGet(GLUT_ELAPSED_TIME);
        fireBall(now);
        EXPECT_EQ(ballCount, c.balls);
        ASSERT_NE(shotNotice(now), nullptr);
        EXPECT_STREQ(shotNotice(now + shotNoticeMs - 1), c.notice);
        EXPECT_EQ(shotNotice(now + shotNoticeMs), nullptr);
        PhysicsFigures figures;
        figures.notice = shotNotice(now);
        char text[1024];
        formatPhysicsText(text, sizeof text, figures);
        EXPECT_NE(std::string(text).find(c.notice), std::string::npos);
    }
    setUpSceneValues();
}

} // namespace
