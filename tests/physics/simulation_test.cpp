#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <ostream>
#include <string>

#include "scene_fixture.h"
#include "scene_invariants.h"

namespace {

using SimulationTest = SceneTest;

TEST_F(SimulationTest, LoneBallBouncesOffTheFloor) {
    ballCount = 1;
    placeBall(0, Vector3(-100, -250, 150), Vector3(0, -100, 0));

    advanceSimulation();

    // Floor reached at time 0.5; the floor hit at distance 0 in the second pass is dropped.
    EXPECT_EQ(usedBursts(), 1);
    EXPECT_VECTOR_NEAR(bursts[0].position, -100, -300, 150, 1e-9);
    EXPECT_EQ(bursts[0].alpha, 1.0f);
    EXPECT_EQ(bursts[0].scale, 1.0f);
    EXPECT_VECTOR_NEAR(ballVelocities[0], 0, 100, 0, 1e-9);
    EXPECT_VECTOR_NEAR(ballPositions[0], -100, -290, 150, 1e-9);
    EXPECT_EQ(lastStepPasses, 2);
    EXPECT_EQ(lastStepSurfaceHits, 1);
    EXPECT_EQ(lastStepContacts, 0);
    EXPECT_EQ(lastStepEvents, 1);
    EXPECT_EQ(soundCalls, 0);
}

TEST_F(SimulationTest, TwoBallsExchangeTheirVelocities) {
    ballCount = 2;
    placeBall(0, Vector3(-50, 100, 200), Vector3(100, 0, 0));
    placeBall(1, Vector3(50, 100, 200), Vector3(-100, 0, 0));

    advanceSimulation();

    // Answered at the sampled moment before touching: dt = 0.004, first touch at s = 0.3.
    EXPECT_EQ(usedBursts(), 1);
    EXPECT_VECTOR_NEAR(bursts[0].position, -20.4, 100, 200, 1e-9);
    EXPECT_VECTOR_NEAR(ballVelocities[0], -100, 0, 0, 1e-9);
    EXPECT_VECTOR_NEAR(ballVelocities[1], 100, 0, 0, 1e-9);
    EXPECT_VECTOR_NEAR(ballPositions[0], -50.8, 100, 200, 1e-9);
    EXPECT_VECTOR_NEAR(ballPositions[1], 50.8, 100, 200, 1e-9);
    EXPECT_EQ(soundCalls, 1);
    EXPECT_DOUBLE_EQ(lastClosingSpeed, 200.0) << "head on at 100 each";
    EXPECT_EQ(lastStepPasses, 2);
    EXPECT_EQ(lastStepContacts, 1);
    EXPECT_EQ(lastStepEvents, 1);
}

TEST_F(SimulationTest, NoSoundWhenSwitchedOff) {
    soundEnabled = 0;
    ballCount = 2;
    placeBall(0, Vector3(-50, 100, 200), Vector3(100, 0, 0));
    placeBall(1, Vector3(50, 100, 200), Vector3(-100, 0, 0));

    advanceSimulation();

    EXPECT_EQ(soundCalls, 0);
    EXPECT_VECTOR_NEAR(ballVelocities[0], -100, 0, 0, 1e-9);
}

TEST_F(SimulationTest, CornerAnswersTheLaterPlaneFirst) {
    // Floor (plane 0) and the wall at -x (plane 2) are reached at the same moment, 0.5.
    timeStep = 0.5;
    ballCount = 1;
    placeBall(0, Vector3(-250, -250, 0), Vector3(-100, -100, 0));

    advanceSimulation();

    // The step ends at the corner: only the wall has been answered.
    EXPECT_EQ(usedBursts(), 1);
    EXPECT_VECTOR_NEAR(ballVelocities[0], 100, -100, 0, 1e-9);
    EXPECT_VECTOR_NEAR(ballPositions[0], -300, -300, 0, 1e-9);

    // The floor follows at time 0 of the next call's first pass.
    timeStep = 0.1;
    ballVelocities[0] = Vector3(100, -100, 0) - gravity * timeStep;
    advanceSimulation();

    EXPECT_EQ(usedBursts(), 2);
    EXPECT_VECTOR_NEAR(bursts[1].position, -300, -300, 0, 1e-9);
    EXPECT_VECTOR_NEAR(ballVelocities[0], 100, 100, 0, 1e-9);
    EXPECT_VECTOR_NEAR(ballPositions[0], -290, -290, 0, 1e-9);
    EXPECT_EQ(lastStepPasses, 2);
}

TEST_F(SimulationTest, CornerWithinOneCall) {
    ballCount = 1;
    placeBall(0, Vector3(-250, -250, 0), Vector3(-100, -100, 0));

    advanceSimulation();

    // Wall at 0.5, floor at time 0 of the next pass, then a pass with no event.
    EXPECT_EQ(lastStepPasses, 3);
    EXPECT_EQ(usedBursts(), 2);
    EXPECT_VECTOR_NEAR(ballVelocities[0], 100, 100, 0, 1e-9);
    EXPECT_VECTOR_NEAR(ballPositions[0], -290, -290, 0, 1e-9);
}

TEST_F(SimulationTest, SurfaceWinsATieWithAContact) {
    // Balls 0 and 1 overlap and approach: a contact at time 0. Ball 2 sits on the floor moving
    // into it: a surface event at time 0 as well.
    ballCount = 3;
    placeBall(0, Vector3(-19, 100, 200), Vector3(10, 0, 0));
    placeBall(1, Vector3(19, 100, 200), Vector3(-10, 0, 0));
    placeBall(2, Vector3(100, -300, -100), Vector3(0, -10, 0));

    advanceSimulation();

    // Pass 1: surface answered, sound already started. Pass 2: the pair again, sound again.
    EXPECT_EQ(lastStepPasses, 3);
    EXPECT_EQ(soundCalls, 2);
    EXPECT_EQ(usedBursts(), 2);
    EXPECT_VECTOR_NEAR(bursts[0].position, 100, -300, -100, 1e-9);
    EXPECT_VECTOR_NEAR(bursts[1].position, -19, 100, 200, 1e-9);
    EXPECT_VECTOR_NEAR(ballVelocities[2], 0, 10, 0, 1e-9);
    EXPECT_VECTOR_NEAR(ballVelocities[0], -10, 0, 0, 1e-9);
    EXPECT_VECTOR_NEAR(ballVelocities[1], 10, 0, 0, 1e-9);
}

TEST_F(SimulationTest, SeparatingOverlapIsNotAnswered) {
    // The pair is found touching at every first sample but moves apart: no contact, no sound,
    // and the call ends after one pass.
    ballCount = 2;
    placeBall(0, Vector3(-10, 100, 200), Vector3(-1, 0, 0));
    placeBall(1, Vector3(10, 100, 200), Vector3(1, 0, 0));

    advanceSimulation();

    EXPECT_EQ(lastStepPasses, 1);
    EXPECT_EQ(soundCalls, 0);
    EXPECT_EQ(usedBursts(), 0);
    EXPECT_VECTOR_NEAR(ballPositions[0], -10.6, 100, 200, 1e-12);
}

TEST_F(SimulationTest, DeepOverlapEnds) {
    // Deeper than one increment can separate: answered once at time 0, then left alone.
    ballCount = 2;
    placeBall(0, Vector3(-1, 100, 200), Vector3(5, 0, 0));
    placeBall(1, Vector3(1, 100, 200), Vector3(-5, 0, 0));

    advanceSimulation();

    EXPECT_EQ(lastStepPasses, 2);
    EXPECT_EQ(soundCalls, 1);
    EXPECT_VECTOR_NEAR(ballVelocities[0], -5, 0, 0, 1e-12);
    EXPECT_VECTOR_NEAR(ballPositions[0], -4, 100, 200, 1e-12);
}

struct TinyStepCase {
    const char* name;
    PhysicsEngine engine;
    double step;
};

void PrintTo(const TinyStepCase& c, std::ostream* out) {
    *out << c.name;
}

class TinyStepTest : public SceneTest, public ::testing::WithParamInterface<TinyStepCase> {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        physicsEngine = GetParam().engine;
    }
    void TearDown() override {
        physicsEngine = PhysicsEngine::Classic;
        SceneTest::TearDown();
    }
};

TEST_P(TinyStepTest, NothingMovesButTheSceneTurnsAndGravityActs) {
    timeStep = GetParam().step;
    Vector3 before[builtInBallCount];
    Vector3 velocity[builtInBallCount];
    for (int k = 0; k < ballCount; ++k) {
        before[k] = ballPositions[k];
        velocity[k] = ballVelocities[k] + gravity * timeStep;
    }

    advanceSimulation();

    EXPECT_EQ(lastStepPasses, 0);
    EXPECT_EQ(usedBursts(), 0);
    EXPECT_FLOAT_EQ(sceneAngle, 0.1f);
    for (int k = 0; k < ballCount; ++k) {
        EXPECT_TRUE(sameBits(ballPositions[k], before[k])) << k;
        EXPECT_EQ(ballVelocities[k].y(), velocity[k].y()) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TinyStepTest,
    ::testing::Values(TinyStepCase{"AtTolerance", PhysicsEngine::Classic, 1e-8},
                      TinyStepCase{"Zero", PhysicsEngine::Classic, 0.0},
                      TinyStepCase{"Negative", PhysicsEngine::Classic, -0.3},
                      TinyStepCase{"ExactAtTolerance", PhysicsEngine::Exact, 1e-8},
                      TinyStepCase{"ExactZero", PhysicsEngine::Exact, 0.0},
                      TinyStepCase{"ExactNegative", PhysicsEngine::Exact, -0.3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulationTest, NegativeStepSlowsAFallingBall) {
    timeStep = -0.1;
    ballVelocities[0] = Vector3(0, -1, 0);
    advanceSimulation();
    EXPECT_DOUBLE_EQ(ballVelocities[0].y(), -0.995);
}

TEST_F(SimulationTest, SceneAngle) {
    sceneAngle = 359.95f;
    advanceSimulation();
    EXPECT_EQ(sceneAngle, 0.0f) << "360.05 is above 360";

    advanceSimulation();
    EXPECT_EQ(sceneAngle, 0.1f);

    followBall = 1;
    sceneAngle = 359.95f;
    advanceSimulation();
    EXPECT_EQ(sceneAngle, 359.95f);
}

TEST_F(SimulationTest, FullBurstPoolStillAnswersEvents) {
    for (Burst& burst : bursts) {
        burst.alpha = 0.5f;
        burst.position = Vector3(1, 2, 3);
    }
    ballCount = 1;
    placeBall(0, Vector3(-100, -250, 150), Vector3(0, -100, 0));

    advanceSimulation();

    EXPECT_VECTOR_NEAR(ballVelocities[0], 0, 100, 0, 1e-9);
    for (const Burst& burst : bursts) {
        EXPECT_EQ(burst.alpha, 0.5f);
        EXPECT_VECTOR_NEAR(burst.position, 1, 2, 3, 0);
    }
}

TEST_F(SimulationTest, SpawnBurstTakesTheFirstFreeSlot) {
    bursts[0].alpha = 0.2f;
    bursts[1].alpha = -0.1f;
    bursts[1].scale = 3.0f;
    spawnBurst(Vector3(4, 5, 6));
    EXPECT_EQ(bursts[0].alpha, 0.2f);
    EXPECT_EQ(bursts[1].alpha, 1.0f);
    EXPECT_EQ(bursts[1].scale, 1.0f);
    EXPECT_VECTOR_NEAR(bursts[1].position, 4, 5, 6, 0);
    EXPECT_EQ(bursts[2].alpha, 0.0f);
}

TEST_F(SimulationTest, FirstCallOfTheInitialSceneHasNoEvent) {
    Vector3 start[builtInBallCount];
    Vector3 expected[builtInBallCount];
    for (int k = 0; k < ballCount; ++k) {
        start[k] = ballPositions[k];
        expected[k] = ballPositions[k] + (ballVelocities[k] + gravity * timeStep) * timeStep;
    }

    advanceSimulation();

    EXPECT_EQ(lastStepPasses, 1);
    EXPECT_EQ(usedBursts(), 0);
    for (int k = 0; k < ballCount; ++k) {
        EXPECT_TRUE(sameBits(ballPositions[k], expected[k])) << k;
        EXPECT_TRUE(sameBits(previousPositions[k], start[k])) << k;
    }
}

TEST_F(SimulationTest, TooSlowToHaveADirectionMeetsNoSurface) {
    // On the floor, its velocity cancelled by this call's gravity: no hit, no move.
    ballCount = 1;
    placeBall(0, Vector3(0, -300, 150), Vector3(0, 0, 0));

    advanceSimulation();

    EXPECT_EQ(usedBursts(), 0);
    EXPECT_VECTOR_NEAR(ballPositions[0], 0, -300, 150, 0);
}

TEST_F(SimulationTest, PathTooShortToMoveMeetsNoSurface) {
    // Just beyond the floor and moving further out, too slowly to change a coordinate in this
    // step: the floor hit at a distance of about -5e-9 has no defined time and is ignored.
    timeStep = 1e-6;
    ballCount = 1;
    placeBall(0, Vector3(0, -300 - 5e-9, 150), Vector3(0, -2e-8, 0));
    const Vector3 before = ballPositions[0];

    advanceSimulation();

    EXPECT_EQ(lastStepPasses, 1);
    EXPECT_EQ(usedBursts(), 0);
    EXPECT_TRUE(sameBits(ballPositions[0], before));
    EXPECT_NEAR(ballVelocities[0].y(), -2e-8, 1e-20);
}

TEST_F(SimulationTest, GrazingThePillarWhereItMeetsTheFloorStillBouncesOffTheFloor) {
    // Falling exactly where pillar 1 touches the floor: the pillar is grazed at the same moment
    // as the floor is reached and wins the tie, but its touch then slides and is not answered
    // again, so the floor turns the ball back instead of the call running out of passes.
    ballCount = 1;
    placeBall(0, Vector3(120, -250, 0), Vector3(0, -100, 0));

    advanceSimulation();

    EXPECT_EQ(lastStepPasses, 3);
    EXPECT_EQ(usedBursts(), 2);
    EXPECT_VECTOR_NEAR(ballPositions[0], 120, -290, 0, 1e-9);
    EXPECT_VECTOR_NEAR(ballVelocities[0], 0, 100, 0, 1e-9);
}

TEST_F(SimulationTest, PassCapEndsTheCallWhereTheLastEventLeftTheBalls) {
    // Bouncing between the side walls at 100 with a time step of 9000: about 1,500 bounces
    // would fall within one call. The cap ends it with the ball where its last bounce left it,
    // on a wall, instead of carrying it on through the walls for the time left.
    ballCount = 1;
    timeStep = 9000;
    gravity = Vector3(0, 0, 0);
    placeBall(0, Vector3(0, 100, 200), Vector3(100, 0, 0.001));

    advanceSimulation();

    EXPECT_EQ(lastStepPasses, maxStepPasses);
    EXPECT_NEAR(std::fabs(ballPositions[0].x()), 300.0, 1e-9);
    EXPECT_NEAR(std::fabs(ballVelocities[0].x()), 100.0, 1e-9);
}

TEST_F(SimulationTest, RoundingLevelApproachIsNotAnsweredPassAfterPass) {
    // Touching, one above the other, falling together: the closing speed of about 1e-31 is not
    // a contact. Answered, it would change no bit and come back until the pass cap, whose pass
    // used to carry the lower ball through the floor.
    ballCount = 2;
    ballPositions[0] = Vector3(-100, -295, 200);
    ballVelocities[0] = Vector3(1e-15, -20, 0);
    ballPositions[1] = Vector3(-99.999999999999986, -255, 200);
    ballVelocities[1] = Vector3(0, -20, 0);

    for (int call = 1; call <= 5; ++call) {
        advanceSimulation();
        EXPECT_LE(lastStepPasses, 4) << "call " << call;
        EXPECT_GE(ballPositions[0].y(), -300.0) << "call " << call;
    }
    EXPECT_EQ(soundCalls, 1) << "only the contact after the floor bounce";
}

TEST_F(SimulationTest, HitBehindThePathIsAnsweredWithoutMovingBack) {
    // Just bounced off pillar 2 where it meets the wall z = -300, 5e-9 beyond the wall and
    // heading into it: the wall hit lies behind the start of the path. Answered at a negative
    // time, it moved the ball back along its new velocity into the pillar, and the pillar's
    // test, starting inside, then let the ball run on through the pillar.
    ballCount = 1;
    placeBall(0, Vector3(-200, -300 + 50 * std::sqrt(2.0) - 5e-9, -300 - 5e-9),
              Vector3(10, 37, -40));

    for (int call = 1; call <= 5; ++call) {
        advanceSimulation();
        EXPECT_GE(axisDistance(pillars[2], ballPositions[0]), 50 - 1e-6) << "call " << call;
        EXPECT_GE(ballPositions[0].z(), -300 - 1e-6) << "call " << call;
    }
    EXPECT_GT(ballVelocities[0].z(), 0.0);
}

TEST_F(SimulationTest, PathNearlyAlongAPillarAxisIsNotAnsweredPassAfterPass) {
    // On the upright pillar, falling with a radial part of 1.5e-8 of the speed (a state the
    // scene fuzzer reached). The pillar test's distances come out as differences of numbers
    // near 5e9 and jitter by about 1e-6 around 0, so it kept finding the surface just ahead, in
    // and out, until the pass cap.
    ballCount = 1;
    timeStep = 6.5268967654049659;
    gravity = Vector3(0, 0, 0);
    ballPositions[0] = Vector3(-4.9166667336841106e-288, -85.419355769434759, -80);
    ballVelocities[0] =
        Vector3(-2.0269227183881399e-286, -3.0018652154877414, -4.4061913229143101e-08);

    advanceSimulation();

    EXPECT_EQ(lastStepPasses, 1);
    EXPECT_GE(axisDistance(pillars[0], ballPositions[0]), 80 - 1e-6);
}

TEST_F(SimulationTest, FastPathNearlyAlongAPillarAxisDoesNotPassThroughIt) {
    // Falling at 1e7, 2e-5 off the upright pillar's axis: too close to it for the pillar test,
    // yet in one pass the ball crosses 200 units sideways, into the pillar and out of it again,
    // with both ends of the path outside.
    ballCount = 1;
    timeStep = 1;
    gravity = Vector3(0, 0, 0);
    placeBall(0, Vector3(0, 5e6, -100), Vector3(0, -1e7, 200));

    advanceSimulation();

    EXPECT_GE(axisDistance(pillars[0], ballPositions[0]), 80 - 1e-6);
    EXPECT_LT(ballVelocities[0].z(), 0.0) << "turned back by the pillar";
}

TEST_F(SimulationTest, BallOnAPillarLeavingAtAShallowAngleIsNotTurnedBack) {
    // On pillar 2's surface, nearly along its axis, its path 3.5e-4 off the surface (a state
    // the scene fuzzer reached). Rounding puts the centre a hair inside, and the pillar test
    // answers with the exit point: a distance above 1e-8 only because the path is so shallow.
    // Bounced there, the ball turned back in, and out again, 2e-8 further each pass.
    ballCount = 1;
    gravity = Vector3(0, 0, 0);
    ballPositions[0] = Vector3(-200, 35.355339059327378, -35.355339059327378);
    ballVelocities[0] = Vector3(0, 45.380184242159629, 45.411764705882348);

    advanceSimulation();

    EXPECT_LE(lastStepPasses, 2);
    EXPECT_GE(axisDistance(pillars[2], ballPositions[0]), 50 - 1e-6);
}

struct SlipCase {
    const char* name;
    Vector3 position;
    Vector3 velocity;
    double step = 0.6;
};

void PrintTo(const SlipCase& c, std::ostream* out) {
    *out << c.name;
}

class SlipTest : public SceneTest, public ::testing::WithParamInterface<SlipCase> {};

TEST_P(SlipTest, PathAtAShallowAngleDoesNotSlipThroughTheSurface) {
    // Too close to parallel for the hit tests, which call such a path parallel and miss.
    ballCount = 1;
    ballPositions[0] = GetParam().position;
    ballVelocities[0] = GetParam().velocity;
    timeStep = GetParam().step;

    for (int call = 0; call < 200; ++call) {
        advanceSimulation();
        const Vector3& p = ballPositions[0];
        ASSERT_LE(p.x(), 300 + 1e-6) << "call " << call;
        ASSERT_GE(p.z(), -300 - 1e-6) << "call " << call;
        ASSERT_GE(axisDistance(pillars[0], p), 80 - 1e-6) << "call " << call;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlipTest,
    ::testing::Values(
        // Along the wall x = 300, into it by 3e-7 against 60: u . N about -5e-9.
        SlipCase{"AlongAWall", Vector3(300 - 1e-9, 0, -290), Vector3(3e-7, 0, 60)},
        // Starting on the wall z = -300, 1e-9 beyond it and leaving at u . N of 1e-6: the plane
        // test puts the crossing 1e-3 behind the start and misses.
        SlipCase{"LeavingFromJustBeyondAWall", Vector3(0, 100, -300 - 1e-9), Vector3(60, 0, -6e-5)},
        // Falling along the upright pillar, into it by 1e-7 against 60.
        SlipCase{"DownAlongThePillarAxis", Vector3(80 + 1e-12, 250, 0), Vector3(-1e-7, -60, 0)},
        // Against the upright pillar, rising at the 0.5 that this call's gravity cancels: what
        // is left is too short to have a direction, so no hit test sees it, but it still
        // carries the ball 2e-8 into the pillar, and every later path starts inside.
        SlipCase{"TooSlowForADirection", Vector3(80 + 1e-9, -295, 0), Vector3(-2e-9, 0.5, 0),
                 10.0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
