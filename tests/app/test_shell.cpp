// The window callbacks and the keys, in a real window.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "app/controls.h"
#include "app/idle.h"
#include "app/mouse.h"
#include "app/reset.h"
#include "app/run_state.h"
#include "app/window.h"
#include "physics/scene.h"
#include "physics/simulation.h"
#include "render/frame.h"
#include "test_window.h"

namespace {

// Counts calls of the display callback that SetUp registers. redisplaysAfter reads it to see how
// many redisplays an action posted.
int displayCalls = 0;
void countDisplay() {
    ++displayCalls;
}

class Shell : public ::testing::Test {
  protected:
    // The program's state lives in globals that outlast each test, so every value the tests touch
    // is set back to a fixed start. onReshape(640, 480) then sets the viewport and projection.
    void SetUp() override {
        openTestWindow();
        glutDisplayFunc(countDisplay);
        pumpEvents();
        setUpSceneValues();
        timeStep = 0.6;
        followBall = 0;
        soundEnabled = 1;
        sceneAngle = 0.0f;
        cameraPosition = Vector3(0, -50, 1000);
        simulationPaused = 0;
        stepsRequested = 0;
        helpShown = 0;
        screenshotRequested = 0;
        ballsChosen = builtInBallCount;
        simulatedTime = 0.0;
        burstsFrozen = 0;
        contactSound = nullptr;
        onReshape(640, 480);
    }

    // Calls the special-key handler directly with the pointer at (0, 0), `times` times.
    static void press(int key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            onSpecialKey(key, 0, 0);
        }
    }

    // Pumps events first so that a redisplay posted earlier is not counted. It pumps again
    // afterwards so that the posted one is delivered. GLUT merges several posts made before that
    // into one display call.
    static int redisplaysAfter(void (*action)()) {
        pumpEvents();
        const int before = displayCalls;
        action();
        pumpEvents();
        return displayCalls - before;
    }
};

// The projection that gluPerspective(50, aspect, 10, 1700) gives; [0] holds f / aspect, [5] f.
void expectAspect(double aspect) {
    // GL returns the matrix in column-major order. With f = 1 / tan(25°) ≈ 2.1445, an aspect of
    // 4/3 gives [0] ≈ 1.6084, and [10] = −1710 / 1690 ≈ −1.0118.
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    const double f = 1.0 / std::tan(25.0 * std::numbers::pi / 180.0);
    EXPECT_NEAR(projection[5], f, 1e-6);
    EXPECT_NEAR(projection[0], f / aspect, 1e-6);
    EXPECT_NEAR(projection[10], -(1700.0 + 10.0) / (1700.0 - 10.0), 1e-6);
}

// After each reshape the viewport matches the window, the projection's aspect is width / height,
// and the matrix mode is left at GL_MODELVIEW for drawing.
TEST_F(Shell, ReshapeSetsViewportProjectionAndSize) {
    struct Case {
        int width, height;
        double aspect;
    } cases[] = {{640, 480, 4.0 / 3.0}, {800, 600, 4.0 / 3.0}, {300, 600, 0.5}, {1, 1, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        onReshape(c.width, c.height);
        EXPECT_EQ(windowWidth, c.width);
        EXPECT_EQ(windowHeight, c.height);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.width);
        EXPECT_EQ(viewport[3], c.height);
        expectAspect(c.aspect);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
    }
}

// Sides are limited to the driver's maxima and the area to maxPixels, and each side is at least 1.
// For example, 20000×10000 with a limit of 50000000 pixels is 200000000 pixels, four times too
// many. Halving both sides keeps the shape and gives exactly 10000×5000. 100000×1 under a 10-pixel
// limit becomes 10×1, and 0×−5 becomes 1×1.
TEST(WindowLimit, KeepsTheSidesAndTheAreaWithinTheDriversLimits) {
    const struct {
        int width, height, maxWidth, maxHeight;
        long long maxPixels;
        WindowSize limited;
    } cases[] = {
        {640, 480, 16384, 16384, maxWindowPixels, {640, 480}},
        {16384, 16384, 16384, 16384, 16384LL * 16384, {16384, 16384}},
        {16385, 100, 16384, 16384, maxWindowPixels, {16384, 100}},
        {32767, 32767, 16384, 16384, maxWindowPixels, {9459, 9459}},
        {32767, 100, 16384, 16384, maxWindowPixels, {16384, 100}},
        {20000, 10000, 32767, 32767, 50000000, {10000, 5000}},
        {100000, 1, 16384, 16384, 10, {10, 1}},
        {0, -5, 16384, 16384, maxWindowPixels, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const WindowSize limited =
            limitWindowSize(c.width, c.height, c.maxWidth, c.maxHeight, c.maxPixels);
        EXPECT_EQ(limited.width, c.limited.width);
        EXPECT_EQ(limited.height, c.limited.height);
        // Whatever the case, the result never exceeds the area limit.
        EXPECT_LE(static_cast<long long>(limited.width) * limited.height, c.maxPixels);
    }
}

// A height of 0 is recorded, but the projection keeps the 800×600 aspect instead of dividing by
// zero. The last reshape restores the fixture's size.
TEST_F(Shell, ZeroHeightKeepsThePreviousProjection) {
    onReshape(800, 600);
    onReshape(640, 0);
    EXPECT_EQ(windowHeight, 0);
    expectAspect(4.0 / 3.0);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    onReshape(640, 480);
}

// F1 adds 0.1 per press. In doubles, 0.6 plus four steps of 0.1 gives 0.9999999999999999 rather
// than 1.0. F2 subtracts 0.1, and one press past the tiny value makes the step about −0.1.
TEST_F(Shell, TimeStepKeys) {
    press(GLUT_KEY_F1, 4);
    EXPECT_EQ(timeStep, 0.9999999999999999);
    timeStep = 0.6;
    press(GLUT_KEY_F2, 6);
    EXPECT_GT(timeStep, 0.0);
    EXPECT_LT(timeStep, zeroTolerance); // about 3e-17: the scene stands still, it is not 0
    press(GLUT_KEY_F2);
    EXPECT_NEAR(timeStep, -0.1, 1e-15);
}

// F3 flips following the ball and sets the angle to 0 on every press. F4 flips sound. Left adds
// 10° and Right takes 10° away: 30 − 400 = −370.
TEST_F(Shell, TogglesAndTheSceneAngle) {
    sceneAngle = 123.0f;
    press(GLUT_KEY_F3);
    EXPECT_EQ(followBall, 1);
    EXPECT_EQ(sceneAngle, 0.0f);
    sceneAngle = 55.0f;
    press(GLUT_KEY_F3);
    EXPECT_EQ(followBall, 0);
    EXPECT_EQ(sceneAngle, 0.0f); // back to 0, not to the angle before the first press

    press(GLUT_KEY_F4);
    EXPECT_EQ(soundEnabled, 0);
    press(GLUT_KEY_F4);
    EXPECT_EQ(soundEnabled, 1);

    press(GLUT_KEY_LEFT, 3);
    EXPECT_EQ(sceneAngle, 30.0f);
    press(GLUT_KEY_RIGHT, 40);
    EXPECT_EQ(sceneAngle, -370.0f); // never wrapped by the keys
}

TEST_F(Shell, ArrowsMoveTheFreeCamera) {
    // Up brings the free camera 10 nearer per press: 100 presses take z from 1000 to 0. x, y and
    // the status stay as they were, and one Down press adds 10.
    press(GLUT_KEY_UP, 100);
    EXPECT_EQ(cameraPosition.x(), 0.0);
    EXPECT_EQ(cameraPosition.y(), -50.0);
    EXPECT_EQ(cameraPosition.z(), 0.0);
    EXPECT_EQ(cameraPosition.status_, General);
    press(GLUT_KEY_DOWN, 3);
    EXPECT_EQ(cameraPosition.z(), 30.0);
}

TEST_F(Shell, EverySpecialKeyRedisplaysAndUnboundOrdinaryKeysDoNot) {
    // Any special key posts exactly one redisplay, even Home, which leaves the time step alone.
    // Unbound ordinary keys post none, and 'h' posts one.
    EXPECT_EQ(redisplaysAfter([] { onSpecialKey(GLUT_KEY_F5, 0, 0); }), 1);
    EXPECT_EQ(redisplaysAfter([] { onSpecialKey(GLUT_KEY_HOME, 0, 0); }), 1);
    EXPECT_EQ(timeStep, 0.6);
    EXPECT_EQ(redisplaysAfter([] {
                  onKey('q', 0, 0);
                  onKey('x', 0, 0);
                  onKey('\r', 0, 0);
              }),
              0);
    EXPECT_EQ(redisplaysAfter([] { onKey('h', 0, 0); }), 1);
}

// Each command key, in either case and with its alternative key, flips its setting. 'n' counts a
// step only while paused. F12 only raises the request flag.
TEST_F(Shell, CommandKeysInEitherCase) {
    const struct {
        unsigned char key;
        int* variable;
    } toggles[] = {
        {'h', &helpShown},        {'H', &helpShown},        {'?', &helpShown},
        {'p', &simulationPaused}, {'P', &simulationPaused}, {' ', &simulationPaused},
    };
    for (const auto& toggle : toggles) {
        SCOPED_TRACE(toggle.key);
        onKey(toggle.key, 0, 0);
        EXPECT_EQ(*toggle.variable, 1);
        onKey(toggle.key, 0, 0);
        EXPECT_EQ(*toggle.variable, 0);
    }
    onKey('n', 0, 0); // not paused: nothing to step
    EXPECT_EQ(stepsRequested, 0);
    onKey('p', 0, 0);
    onKey('n', 0, 0);
    onKey('N', 0, 0);
    EXPECT_EQ(stepsRequested, 2);
    onKey('p', 0, 0); // resuming drops steps not yet made
    EXPECT_EQ(stepsRequested, 0);
    onSpecialKey(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(screenshotRequested, 1);
}

// Exact comparison of the coordinates and the status, so any drift between two runs shows.
bool same(const Vector3& a, const Vector3& b) {
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z() && a.status_ == b.status_;
}

// The scene's moving state, to compare two runs.
struct SceneState {
    // Only the first burst's alpha is compared.
    Vector3 positions[builtInBallCount], velocities[builtInBallCount];
    float angle;
    float burstAlpha;

    static SceneState now() {
        SceneState state{};
        for (int i = 0; i < builtInBallCount; ++i) {
            state.positions[i] = ballPositions[i];
            state.velocities[i] = ballVelocities[i];
        }
        state.angle = sceneAngle;
        state.burstAlpha = bursts[0].alpha;
        return state;
    }
    bool operator==(const SceneState& other) const {
        for (int i = 0; i < builtInBallCount; ++i) {
            if (!same(positions[i], other.positions[i]) ||
                !same(velocities[i], other.velocities[i])) {
                return false;
            }
        }
        return angle == other.angle && burstAlpha == other.burstAlpha;
    }
};

// The first advanceSimulation gives the state after exactly one step, and the scene is then set
// back to its start. The first paused idle must leave the bursts free, so the fresh frame can age
// them. After ++framesDrawn marks that frame as drawn, five more paused idles change nothing, make
// no step and freeze the bursts. One 'n' makes exactly one step of 0.6, which matches the first
// state. Space resumes, and stepping goes on.
TEST_F(Shell, PausedIdleHoldsTheSceneAndNMakesExactlyOneStep) {
    advanceSimulation();
    const SceneState afterOne = SceneState::now();
    setUpSceneValues();
    sceneAngle = 0.0f;
    const SceneState start = SceneState::now();

    onKey('p', 0, 0);
    freshSceneFrame = framesDrawn; // a fresh scene, its first frame still to come
    stepSimulation();
    EXPECT_EQ(burstsFrozen, 0); // that frame ages the fresh slots, paused or not
    ++framesDrawn;
    const long long calls = stepCalls;
    for (int i = 0; i < 5; ++i) {
        stepSimulation();
    }
    EXPECT_TRUE(SceneState::now() == start);
    EXPECT_EQ(stepCalls, calls);
    EXPECT_EQ(burstsFrozen, 1);

    onKey('n', 0, 0);
    stepSimulation();
    EXPECT_EQ(burstsFrozen, 0); // the frame after a step ages the bursts once
    for (int i = 0; i < 5; ++i) {
        stepSimulation();
    }
    EXPECT_TRUE(SceneState::now() == afterOne);
    EXPECT_EQ(stepCalls, calls + 1);
    EXPECT_NEAR(simulatedTime, 0.6, 1e-12);
    EXPECT_EQ(burstsFrozen, 1);

    onKey(' ', 0, 0);
    stepSimulation();
    EXPECT_EQ(stepCalls, calls + 2);
    EXPECT_EQ(burstsFrozen, 0);
}

// Four balls are chosen and the start view is remembered. After 400 steps and changed settings,
// 'R' must put back the start positions, velocities, bursts, angle, camera and time. It must also
// mark the previous positions Invalid. The time step, sound, following and pause stay as the user
// set them.
TEST_F(Shell, ResetRestoresTheStartAndKeepsTheUsersSettings) {
    ballsChosen = 4;
    ballCount = 4;
    rememberStartView();
    for (int i = 0; i < 400; ++i) {
        stepSimulation();
    }
    ASSERT_GT(simulatedTime, 0.0);
    timeStep = 0.9;
    soundEnabled = 0;
    followBall = 1;
    sceneAngle = 77.0f;
    cameraPosition = Vector3(0, -50, 300);
    spawnBurst(Vector3(1, 2, 3));
    onKey('p', 0, 0);
    burstsFrozen = 1;

    onKey('R', 0, 0);

    EXPECT_EQ(ballCount, 4);
    const Vector3 start[4] = {{199, 180, 10}, {0, 150, 100}, {-100, 180, -100}, {-275, 300, -350}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(same(ballPositions[i], start[i])) << i;
        EXPECT_TRUE(same(ballVelocities[i], initialVelocity)) << i;
        EXPECT_EQ(previousPositions[i].status_, Invalid) << i;
    }
    for (const Burst& burst : bursts) {
        EXPECT_EQ(burst.alpha, 0.0f);
        EXPECT_EQ(burst.scale, 1.0f);
    }
    EXPECT_EQ(sceneAngle, 0.0f);
    EXPECT_TRUE(same(cameraPosition, Vector3(0, -50, 1000)));
    EXPECT_EQ(simulatedTime, 0.0);
    EXPECT_EQ(burstsFrozen, 0); // the first frame after it ages the fresh slots, as at start
    EXPECT_EQ(timeStep, 0.9);
    EXPECT_EQ(soundEnabled, 0);
    EXPECT_EQ(followBall, 1);
    EXPECT_EQ(simulationPaused, 1);
}

// The turn is 360° × horizontal distance / window width, signed. 160 / 640 gives 90° and −160
// gives −90°. Motion past the window edge still counts, so 640 pixels give 360°. On an 800-wide
// window, 200 / 800 gives 90°. While following the ball the drag does nothing. Motion after the
// release is ignored.
TEST_F(Shell, DragTurnsTheSceneAFullTurnPerWindowWidth) {
    const struct {
        const char* name;
        int follow;
        int width;
        int from, to;
        float angle;
    } cases[] = {
        {"a quarter of the width", 0, 640, 100, 260, 90.0f},
        {"leftward", 0, 640, 300, 140, -90.0f},
        {"the whole width", 0, 640, 0, 640, 360.0f},
        {"beyond the window", 0, 640, 600, 1240, 360.0f},
        {"a wider window", 0, 800, 0, 200, 90.0f},
        {"following the ball", 1, 640, 100, 260, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        onReshape(c.width, 480);
        followBall = c.follow;
        sceneAngle = 0.0f;
        onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, c.from, 10);
        // In several motion events, as the pointer reports them.
        const int middle = (c.from + c.to) / 2;
        onMouseDrag(middle, 20);
        onMouseDrag(c.to, 30);
        onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, c.to, 30);
        onMouseDrag(c.to + 100, 30); // released: no longer a drag
        EXPECT_EQ(sceneAngle, c.angle);
    }
    // A drag of 90 degrees turns the scene as nine presses of Left do.
    onReshape(640, 480);
    followBall = 0;
    sceneAngle = 0.0f;
    // Nine presses of 10° and a 160-pixel drag on a 640-wide window should both give 90°.
    press(GLUT_KEY_LEFT, 9);
    const float byKeys = sceneAngle;
    sceneAngle = 0.0f;
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
    onMouseDrag(160, 0);
    EXPECT_EQ(sceneAngle, byKeys);
}

// The wheel moves the camera 10 per notch, nearer for direction 1. Buttons 3 and 4 do the same on
// press only, and nothing moves while following the ball.
TEST_F(Shell, WheelMovesOnlyTheFreeCamera) {
    onMouseWheel(0, 1, 0, 0);
    EXPECT_EQ(cameraPosition.z(), 990.0);
    onMouseWheel(0, -1, 0, 0);
    onMouseWheel(0, -1, 0, 0);
    EXPECT_EQ(cameraPosition.z(), 1010.0);
    // Wheel notches that arrive as buttons 3 (away) and 4 (toward); only presses count.
    onMouseButton(3, GLUT_DOWN, 0, 0);
    onMouseButton(3, GLUT_UP, 0, 0);
    EXPECT_EQ(cameraPosition.z(), 1000.0);
    onMouseButton(4, GLUT_DOWN, 0, 0);
    EXPECT_EQ(cameraPosition.z(), 1010.0);
    followBall = 1;
    onMouseWheel(0, 1, 0, 0);
    onMouseButton(3, GLUT_DOWN, 0, 0);
    EXPECT_EQ(cameraPosition.z(), 1010.0);
    EXPECT_EQ(cameraPosition.status_, General);
}

TEST_F(Shell, EscapeExitsWithStatusZero) {
    // A forked child shares the GL driver's threads and X connection; a fresh process does not.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With the "threadsafe" style, gtest runs the test binary again for only this test. Key 27
    // (Escape) must end that process with status 0.
    EXPECT_EXIT(onKey(27, 5, 7), ::testing::ExitedWithCode(0), "");
}

} // namespace
