// A held ball: aimed to reach its target by the end of each call at no more than the cap, not
// pulled by gravity, still meeting balls and surfaces in both engines; moved alone while the
// scene stands still, stopping at what it touches.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "physics/held_ball.h"
#include "scene_fixture.h"
#include "scene_invariants.h"

namespace {

using HeldBallTest = SceneTest;

TEST(AimVelocity, ReachesTheTargetInOneStepAtMostAtTheCap) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Vector3 from(10, 20, 30);
    const struct {
        const char* name;
        Vector3 target;
        double step;
        Vector3 velocity;
    } cases[] = {
        {"near", {16, 20, 22}, 0.5, {12, 0, -16}},
        {"there already", {10, 20, 30}, 0.6, {0, 0, 0}},
        // 100 away in 0.5 would be 200 a time unit: cut to 40 the same way.
        {"far", {70, 100, 30}, 0.5, {24, 32, 0}},
        {"a step of 0", {16, 20, 22}, 0.0, {0, 0, 0}},
        {"a step below rounding", {16, 20, 22}, 1e-9, {0, 0, 0}},
        {"a step backward", {16, 20, 22}, -0.6, {0, 0, 0}},
        {"no target", {nan, 0, 0}, 0.6, {0, 0, 0}},
        {"a target out of reach of doubles", {1e308, -1e308, 0}, 0.6, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 v = aimVelocity(from, c.target, c.step, heldSpeedCap);
        EXPECT_TRUE(v.isValid());
        EXPECT_NEAR(v.x(), c.velocity.x(), 1e-12);
        EXPECT_NEAR(v.y(), c.velocity.y(), 1e-12);
        EXPECT_NEAR(v.z(), c.velocity.z(), 1e-12);
        EXPECT_LE(v.length(), heldSpeedCap * (1.0 + 1e-15));
    }
}

TEST_F(HeldBallTest, TargetsAreKeptInTheRoom) {
    const struct {
        const char* name;
        Vector3 target, kept;
    } cases[] = {
        {"inside", {12, -250, 299}, {12, -250, 299}},
        {"beyond a wall", {350, 0, 0}, {300, 0, 0}},
        {"beyond a corner, under the floor", {-400, -500, 301}, {-300, -300, 300}},
        {"over the walls: the room is open above", {100, 5000, -200}, {100, 5000, -200}},
        {"out of sight above", {0, 2e6, 0}, {0, heldCeiling, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 kept = keptInRoom(c.target);
        EXPECT_VECTOR_NEAR(kept, c.kept.x(), c.kept.y(), c.kept.z(), 1e-12);
    }
}

class HeldBallEngineTest : public SceneTest, public ::testing::WithParamInterface<PhysicsEngine> {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        physicsEngine = GetParam();
        heldBall = -1;
    }
    void TearDown() override {
        heldBall = -1;
        physicsEngine = PhysicsEngine::Classic;
        SceneTest::TearDown();
    }
    // One call with the held ball aimed at target, as the program does before each step.
    static void aimAndStep(const Vector3& target) {
        ballVelocities[heldBall] =
            aimVelocity(ballPositions[heldBall], target, timeStep, heldSpeedCap);
        advanceSimulation();
    }
    // The engine's overlap allowance: the classic step finds contacts by sampling.
    static double overlapAllowance() { return GetParam() == PhysicsEngine::Classic ? 0.5 : 1e-9; }
};

TEST_P(HeldBallEngineTest, ReachesItsTargetByTheEndOfTheCallWhileOthersFall) {
    ballCount = 2;
    ballPositions[0] = Vector3(-100, 0, 100);
    ballVelocities[0] = Vector3(0, 0, 0);
    ballPositions[1] = Vector3(150, 0, -150);
    ballVelocities[1] = Vector3(0, 0, 0);
    heldBall = 0;
    aimAndStep(Vector3(-90, 5, 100));
    EXPECT_VECTOR_NEAR(ballPositions[0], -90, 5, 100, 1e-9);
    EXPECT_VECTOR_NEAR(ballVelocities[0], 10 / 0.6, 5 / 0.6, 0, 1e-9); // no gravity in it
    EXPECT_LT(ballPositions[1].y(), 0.0);                              // the other one falls

    // A target out of reach: as far as the cap takes it, straight toward it.
    const Vector3 start = ballPositions[0];
    aimAndStep(Vector3(-90, 5, -200));
    EXPECT_VECTOR_NEAR(ballPositions[0], start.x(), start.y(), start.z() - heldSpeedCap * 0.6,
                       1e-9);
    // Released, it falls again.
    heldBall = -1;
    const double y = ballPositions[0].y();
    advanceSimulation();
    advanceSimulation();
    EXPECT_LT(ballPositions[0].y(), y);
}

// Held still in mid-air, it is a ball like any other to one that falls onto it: the falling ball
// hands it its speed, is pushed back as the hand holds it, and rolls off aside, never into it
// (the exact engine must not keep predictions made as if gravity pulled the held ball too).
TEST_P(HeldBallEngineTest, AFallingBallRollsOffABallHeldStill) {
    ballCount = 2;
    const Vector3 hold(0, -100, 150);
    ballPositions[0] = hold;
    ballVelocities[0] = Vector3(0, 0, 0);
    ballPositions[1] = Vector3(5, 100, 150);
    ballVelocities[1] = Vector3(0, 0, 0);
    heldBall = 0;
    double closest = 1e9;
    for (int call = 0; call < 300; ++call) {
        aimAndStep(hold);
        closest = std::fmin(closest, ballPositions[0].distance(ballPositions[1]));
    }
    EXPECT_LT(closest, 40.5); // they met
    EXPECT_GE(closest, 40.0 - overlapAllowance());
    EXPECT_GT(ballPositions[1].x(), 60.0); // and it went aside
    EXPECT_VECTOR_NEAR(ballPositions[0], hold.x(), hold.y(), hold.z(), 1e-6);
}

// Dragged at the cap to and fro through balls lying on the floor, into the walls, the floor and
// the pillars: every invariant of the soak tests holds, so the held ball pushes the others and
// passes through nothing.
TEST_P(HeldBallEngineTest, DraggedAtTheCapThroughBallsItPassesThroughNothing) {
    for (int k = 1; k < ballCount; ++k) {
        ballPositions[k] = Vector3(-210.0 + 60.0 * (k % 3), -300.0, 90.0 + 60.0 * (k / 3));
        ballVelocities[k] = Vector3(0, 0, 0);
    }
    heldBall = 0;
    ballPositions[0] = Vector3(100, -200, 100);
    SceneWatch watch;
    startWatch(watch);
    double fastest = 0.0;
    long long contacts = 0;
    for (int call = 0; call < 20000; ++call) {
        // Across the room and back along the floor through the balls, every 160 calls, faster
        // than the cap lets the ball follow.
        const double a = call / 25.0;
        const Vector3 target(-150.0 + 250.0 * std::sin(a), -310.0 + 40.0 * std::sin(3.1 * a),
                             150.0 + 250.0 * std::sin(0.5 * a));
        ballVelocities[heldBall] =
            aimVelocity(ballPositions[heldBall], keptInRoom(target), timeStep, heldSpeedCap);
        fastest = std::fmax(fastest, ballVelocities[heldBall].length());
        noteBeforeCall(watch);
        advanceSimulation();
        const std::string broken = checkAfterCall(watch);
        ASSERT_EQ(broken, "") << "call " << call;
        contacts += lastStepContacts;
    }
    EXPECT_NEAR(fastest, heldSpeedCap, 1e-9);
    EXPECT_GT(contacts, 40); // it met the others often
    if (GetParam() == PhysicsEngine::Classic) {
        ASSERT_TRUE(watch.overlapChecked);
    }
    EXPECT_LE(watch.worstOverlap, overlapAllowance());
    EXPECT_LE(watch.worstExcursion, watch.limits.excursion);
}

INSTANTIATE_TEST_SUITE_P(Engines, HeldBallEngineTest,
                         ::testing::Values(PhysicsEngine::Classic, PhysicsEngine::Exact),
                         [](const auto& info) { return std::string(engineName(info.param)); });

TEST_F(HeldBallTest, MovedAloneItStopsAtWhatItTouches) {
    ballCount = 3;
    ballPositions[0] = Vector3(0, 100, 150);
    ballPositions[1] = Vector3(100, 100, 150);
    ballPositions[2] = Vector3(-250, 100, 150); // 50 from the wall at x = -300
    const struct {
        const char* name;
        int ball;
        Vector3 from, target, at;
        double fraction;
    } cases[] = {
        {"nothing in the way", 0, {0, 100, 150}, {0, 200, 100}, {0, 200, 100}, 1.0},
        {"into a ball", 0, {0, 100, 150}, {100, 100, 150}, {60, 100, 150}, 0.6},
        {"touching, moving away", 0, {60, 100, 150}, {0, 100, 150}, {0, 100, 150}, 1.0},
        {"touching, moving in", 0, {60, 100, 150}, {90, 100, 150}, {60, 100, 150}, 0.0},
        {"into the wall", 2, {-250, 100, 150}, {-350, 100, 150}, {-300, 100, 150}, 0.5},
        {"into the floor", 0, {0, 100, 150}, {0, -700, 150}, {0, -300, 150}, 0.5},
        // The upright pillar at the origin, collision radius 80.
        {"into a pillar", 0, {0, 100, 150}, {0, 100, 10}, {0, 100, 80}, 0.5},
        // From outside the room the walls let it in.
        {"in through a wall", 2, {-350, 100, 150}, {-250, 100, 150}, {-250, 100, 150}, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ballPositions[c.ball] = c.from;
        const Vector3 others[] = {ballPositions[0], ballPositions[1], ballPositions[2]};
        EXPECT_NEAR(moveAlone(c.ball, c.target), c.fraction, 1e-12);
        EXPECT_VECTOR_NEAR(ballPositions[c.ball], c.at.x(), c.at.y(), c.at.z(), 1e-9);
        for (int k = 0; k < ballCount; ++k) {
            if (k != c.ball) {
                EXPECT_TRUE(sameBits(ballPositions[k], others[k])) << k;
            }
        }
        ballPositions[0] = Vector3(0, 100, 150);
        ballPositions[2] = Vector3(-250, 100, 150);
    }
    EXPECT_EQ(moveAlone(3, Vector3(0, 0, 0)), 0.0); // no such ball
}

// Swept back and forth through a crowd, it never comes to overlap a ball or leave the room.
TEST_F(HeldBallTest, MovedAloneThroughACrowdItNeverOverlaps) {
    ballCount = 40;
    for (int k = 0; k < ballCount; ++k) {
        ballPositions[k] = Vector3(-260 + 65 * (k % 9), -280 + 45 * (k / 9), -30 + 23 * (k % 4));
    }
    ballPositions[0] = Vector3(200, 200, 150);
    for (int move = 0; move < 3000; ++move) {
        const double a = 0.37 * move;
        const Vector3 target(330 * std::cos(a), -320 + 600 * std::fabs(std::sin(0.11 * move)),
                             330 * std::sin(1.3 * a));
        moveAlone(0, target);
        ASSERT_LE(roomExcursion(ballPositions[0]), 1e-9) << move;
        for (int k = 1; k < ballCount; ++k) {
            ASSERT_GE(ballPositions[0].distance(ballPositions[k]), 40.0 - 1e-9) << move << " " << k;
        }
    }
}

} // namespace
