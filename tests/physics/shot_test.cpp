// Shooting a ball from the camera: the first clear spot along the view from where it enters the
// room, none when the way is blocked or the scene is full, and a run that goes on with the exact
// engine once it holds more than the built-in ten.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "physics/scene_generator.h"
#include "physics/shot.h"
#include "scene_fixture.h"
#include "scene_invariants.h"

namespace {

class ShotTest : public SceneTest {
  protected:
    void TearDown() override {
        physicsEngine = PhysicsEngine::Classic;
        SceneTest::TearDown();
    }
};

const Vector3 startEye(0, -50, 1000);
const Vector3 intoTheRoom(0, 0, -1);

TEST_F(ShotTest, SpotWhereTheViewEntersTheRoomOrPastWhatIsThere) {
    const struct {
        const char* name;
        Vector3 origin, direction;
        Vector3 blocker; // a ball, unless invalid
        Vector3 spot;
    } cases[] = {
        {"at the near wall", startEye, intoTheRoom, Vector3(), {0, -50, 300 - shotClearance}},
        {"past a ball there", startEye, intoTheRoom, {10, -40, 280}, {0, -50, 0}},
        // Pillar 0 stands at the origin, collision radius 80.
        {"past a pillar", {0, -50, 70}, intoTheRoom, Vector3(), {0, -50, -80 - shotClearance}},
        // From inside the room, no nearer than the minimum.
        {"from inside", {100, 0, 200}, {1, 0, 0}, Vector3(), {160, 0, 200}},
        // The room is open above: a view down into it enters at once.
        {"from above", {150, 900, 150}, {0, -1, 0}, Vector3(), {150, 840, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ballCount = 1;
        ballPositions[0] = c.blocker.isValid() ? c.blocker : Vector3(-250, -250, -250);
        Vector3 spot;
        ASSERT_TRUE(findShotSpot(c.origin, c.direction, 60.0, spot));
        if (c.blocker.isValid()) {
            // Just clear of it: 40 + shotClearance from its centre, past it.
            EXPECT_NEAR(spot.distance(c.blocker), 40.0 + shotClearance, 1e-9);
            EXPECT_LT(spot.z(), c.blocker.z());
            EXPECT_NEAR(spot.x(), 0.0, 1e-12);
        } else {
            EXPECT_VECTOR_NEAR(spot, c.spot.x(), c.spot.y(), c.spot.z(), 1e-9);
        }
    }
}

TEST_F(ShotTest, NoSpotWhenTheWayIsBlockedOrMissesTheRoom) {
    // Balls 40 apart on the view's line through the whole room: every point of it is within 20
    // of a centre.
    ballCount = 0;
    for (double z = 300; z >= -300; z -= 40) {
        ballPositions[ballCount++] = Vector3(150, -50, z);
    }
    const struct {
        const char* name;
        Vector3 origin, direction;
    } cases[] = {
        {"blocked", {150, -50, 1000}, intoTheRoom},
        {"passing beside the room", {400, -50, 1000}, intoTheRoom},
        {"away from it", startEye, {0, 0, 1}},
        {"along the floor, below it", {0, -310, 1000}, intoTheRoom},
        {"from inside, straight into a wall", {295, 0, 0}, {1, 0, 0}},
    };
    const int before = ballCount;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 spot(7, 7, 7);
        EXPECT_FALSE(findShotSpot(c.origin, c.direction, 60.0, spot));
        EXPECT_VECTOR_NEAR(spot, 7, 7, 7, 0.0);
        EXPECT_EQ(shootBall(c.origin, c.direction, 60.0), ShotOutcome::NoFreeSpot);
        EXPECT_EQ(ballCount, before);
    }
}

// Whatever the scene and the view, a spot found is inside the room and clear of every ball and
// pillar.
TEST_F(ShotTest, ASpotNeverOverlapsAnything) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> around(-1200.0, 1200.0);
    std::uniform_real_distribution<double> inside(-300.0, 300.0);
    int found = 0;
    for (int scene = 0; scene < 40; ++scene) {
        placeBalls(scene % 2 == 0 ? 2000 : 300, static_cast<std::uint64_t>(scene + 1));
        for (int shot = 0; shot < 50; ++shot) {
            const Vector3 origin(around(rng), around(rng) * 0.5 + 300.0, around(rng));
            const Vector3 aim(inside(rng), inside(rng), inside(rng));
            Vector3 spot;
            if (!findShotSpot(origin, unit(aim - origin), 60.0, spot)) {
                continue;
            }
            ++found;
            ASSERT_LE(roomExcursion(spot), -shotClearance * 0.999) << scene << " " << shot;
            for (int k = 0; k < ballCount; ++k) {
                ASSERT_GE(spot.distance(ballPositions[k]), 40.0 + shotClearance * 0.999)
                    << scene << " " << shot << " " << k;
            }
            ASSERT_GE(spot.distance(origin), 60.0 - 1e-9);
        }
    }
    EXPECT_GT(found, 1000);
}

TEST_F(ShotTest, FiringBeyondTenGoesOnWithTheExactEngineFromTheSameState) {
    for (int call = 0; call < 50; ++call) {
        advanceSimulation();
    }
    Vector3 positions[builtInBallCount];
    Vector3 velocities[builtInBallCount];
    for (int k = 0; k < builtInBallCount; ++k) {
        positions[k] = ballPositions[k];
        velocities[k] = ballVelocities[k];
    }
    ASSERT_EQ(shootBall(startEye, intoTheRoom, 60.0), ShotOutcome::Fired);
    EXPECT_EQ(ballCount, 11);
    EXPECT_EQ(physicsEngine, PhysicsEngine::Exact);
    for (int k = 0; k < builtInBallCount; ++k) {
        EXPECT_TRUE(sameBits(ballPositions[k], positions[k])) << k;
        EXPECT_TRUE(sameBits(ballVelocities[k], velocities[k])) << k;
    }
    EXPECT_VECTOR_NEAR(ballPositions[10], 0, -50, 300 - shotClearance, 1e-9);
    EXPECT_VECTOR_NEAR(ballVelocities[10], 0, 0, -shotSpeed, 1e-12);

    // The run goes on from there, keeping every invariant.
    SceneWatch watch;
    startWatch(watch);
    for (int call = 0; call < 2000; ++call) {
        noteBeforeCall(watch);
        advanceSimulation();
        ASSERT_EQ(checkAfterCall(watch), "") << call;
    }
    EXPECT_LT(ballPositions[10].z(), 290.0); // it flew in
}

TEST_F(ShotTest, FewBallsStayWithTheClassicStepAndAFullSceneFiresNothing) {
    ballCount = 3;
    ASSERT_EQ(shootBall(startEye, intoTheRoom, 60.0), ShotOutcome::Fired);
    EXPECT_EQ(ballCount, 4);
    EXPECT_EQ(physicsEngine, PhysicsEngine::Classic);

    ballCount = maxBalls;
    const Vector3 last = ballPositions[maxBalls - 1];
    EXPECT_EQ(shootBall(startEye, intoTheRoom, 60.0), ShotOutcome::AtBallLimit);
    EXPECT_EQ(ballCount, maxBalls);
    EXPECT_TRUE(sameBits(ballPositions[maxBalls - 1], last));
}

} // namespace
