// The exact engine: single events worked out by hand, what it does with states outside its
// promise, how it notices writes to the ball arrays, and the same runs as a brute-force reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "brute_force_reference.h"
#include "physics/ball_grid.h"
#include "physics/exact_engine.h"
#include "physics/scene_generator.h"
#include "scene_fixture.h"
#include "scene_invariants.h"

namespace {

class ExactTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        physicsEngine = PhysicsEngine::Exact;
    }
    void TearDown() override {
        physicsEngine = PhysicsEngine::Classic;
        SceneTest::TearDown();
    }
};

// ---- Single events, exact to rounding ------------------------------------------------------

TEST_F(ExactTest, LoneBallBouncesOffTheFloorAtItsTime) {
    ballCount = 1;
    placeBall(0, Vector3(-100, -250, 150), Vector3(0, -100, 0));

    advanceSimulation();

    EXPECT_EQ(usedBursts(), 1);
    EXPECT_VECTOR_NEAR(bursts[0].position, -100, -300, 150, 1e-12);
    EXPECT_VECTOR_NEAR(ballVelocities[0], 0, 100, 0, 0);
    EXPECT_VECTOR_NEAR(ballPositions[0], -100, -290, 150, 1e-12);
    EXPECT_EQ(lastStepSurfaceHits, 1);
    EXPECT_EQ(lastStepContacts, 0);
    EXPECT_EQ(lastStepEvents, 1);
    EXPECT_FALSE(lastStepCapped);
    EXPECT_EQ(soundCalls, 0);
}

TEST_F(ExactTest, HeadOnPairMeetsExactly40Apart) {
    ballCount = 2;
    placeBall(0, Vector3(-50, 100, 200), Vector3(100, 0, 0));
    placeBall(1, Vector3(50, 100, 200), Vector3(-100, 0, 0));

    advanceSimulation();

    // 60 to close at 200: contact at 0.3 with the centres at -20 and 20, then 0.3 back.
    EXPECT_EQ(usedBursts(), 1);
    EXPECT_VECTOR_NEAR(bursts[0].position, -20, 100, 200, 1e-12);
    EXPECT_VECTOR_NEAR(ballVelocities[0], -100, 0, 0, 1e-12);
    EXPECT_VECTOR_NEAR(ballVelocities[1], 100, 0, 0, 1e-12);
    EXPECT_VECTOR_NEAR(ballPositions[0], -50, 100, 200, 1e-12);
    EXPECT_VECTOR_NEAR(ballPositions[1], 50, 100, 200, 1e-12);
    EXPECT_EQ(soundCalls, 1);
    EXPECT_NEAR(lastClosingSpeed, 200.0, 1e-12);
    EXPECT_EQ(lastStepContacts, 1);
    EXPECT_EQ(lastStepEvents, 1);
}

TEST_F(ExactTest, GlancingContactExchangesOnlyThePartsAlongTheLineOfCentres) {
    // Ball 1 at rest, ball 0 arrives along x offset by 20 in y: they touch with the line of
    // centres at 30 degrees, (cos, sin) = (sqrt(3)/2, 1/2).
    soundEnabled = 0;
    ballCount = 2;
    gravity = Vector3(0, 0, 0);
    placeBall(0, Vector3(-100, 80, 200), Vector3(100, 0, 0));
    placeBall(1, Vector3(0, 100, 200), Vector3(0, 0, 0));
    timeStep = 1.0;

    advanceSimulation();

    const double c = std::sqrt(3.0) / 2.0;
    // Along the line, ball 0 keeps 100 (1 - c^2) x-wise and gives ball 1 100 c (c, 1/2).
    EXPECT_VECTOR_NEAR(ballVelocities[0], 100 * (1 - c * c), -100 * c * 0.5, 0, 1e-9);
    EXPECT_VECTOR_NEAR(ballVelocities[1], 100 * c * c, 100 * c * 0.5, 0, 1e-9);
    EXPECT_EQ(soundCalls, 0);
    const double energy =
        dot(ballVelocities[0], ballVelocities[0]) + dot(ballVelocities[1], ballVelocities[1]);
    EXPECT_NEAR(energy, 10000.0, 1e-9);
}

TEST_F(ExactTest, CornerIsAnsweredWithinOneCall) {
    ballCount = 1;
    placeBall(0, Vector3(-250, 0, 250), Vector3(-100, 0, 100));

    advanceSimulation();

    EXPECT_EQ(lastStepSurfaceHits, 2);
    EXPECT_VECTOR_NEAR(ballVelocities[0], 100, 0, -100, 0);
    EXPECT_VECTOR_NEAR(ballPositions[0], -290, 0, 290, 1e-12);
}

TEST_F(ExactTest, BallOnTheCreaseOfPillarAndFloorTurnsBack) {
    // Falling onto the line where pillar 1 meets the floor: it grazes the pillar as it reaches
    // the floor.
    ballCount = 1;
    placeBall(0, Vector3(120, -250, 0), Vector3(0, -100, 0));

    advanceSimulation();

    EXPECT_VECTOR_NEAR(ballVelocities[0], 0, 100, 0, 1e-9);
    EXPECT_VECTOR_NEAR(ballPositions[0], 120, -290, 0, 1e-9);
    EXPECT_FALSE(lastStepCapped);
}

TEST_F(ExactTest, PillarBounceMirrorsTheVelocityInTheRadialDirection) {
    // Toward the upright pillar at 45 degrees in x-z, hitting it where the radial is (1, 0, 0).
    ballCount = 1;
    gravity = Vector3(0, 0, 0);
    timeStep = 1.2;
    placeBall(0, Vector3(130, 0, -50), Vector3(-50, 0, 50));

    advanceSimulation();

    // Reaches (80, 0, 0) at 1.0, leaves along (1, 0, 1).
    EXPECT_VECTOR_NEAR(ballVelocities[0], 50, 0, 50, 1e-9);
    EXPECT_VECTOR_NEAR(ballPositions[0], 90, 0, 10, 1e-9);
    EXPECT_EQ(lastStepSurfaceHits, 1);
}

TEST_F(ExactTest, GravityIsAddedAsTheClassicStepAddsIt) {
    // Same bits for the turn and the velocities when nothing happens in the call.
    Vector3 classicVelocity[builtInBallCount];
    physicsEngine = PhysicsEngine::Classic;
    sceneAngle = 359.95f;
    advanceSimulation();
    const float classicAngle = sceneAngle;
    for (int k = 0; k < ballCount; ++k) {
        classicVelocity[k] = ballVelocities[k];
    }
    setUpSceneValues();
    physicsEngine = PhysicsEngine::Exact;
    sceneAngle = 359.95f;
    advanceSimulation();
    EXPECT_EQ(sceneAngle, classicAngle);
    EXPECT_EQ(sceneAngle, 0.0f);
    for (int k = 0; k < ballCount; ++k) {
        EXPECT_EQ(std::memcmp(&ballVelocities[k], &classicVelocity[k], 3 * sizeof(double)), 0) << k;
    }
}

// ---- Outside the promise ---------------------------------------------------------------------

TEST_F(ExactTest, OverlappingPairSeparatesInsteadOfLooping) {
    ballCount = 2;
    gravity = Vector3(0, 0, 0);
    placeBall(0, Vector3(-1, 100, 200), Vector3(5, 0, 0));
    placeBall(1, Vector3(1, 100, 200), Vector3(-5, 0, 0));

    advanceSimulation();

    // Answered once at time 0, then they part.
    EXPECT_EQ(lastStepContacts, 1);
    EXPECT_VECTOR_NEAR(ballVelocities[0], -5, 0, 0, 1e-12);
    EXPECT_VECTOR_NEAR(ballPositions[0], -4, 100, 200, 1e-12);
    EXPECT_FALSE(lastStepCapped);

    // A separating overlap is left alone.
    advanceSimulation();
    EXPECT_EQ(lastStepContacts, 0);
}

TEST_F(ExactTest, BallOutsideComesInThroughAWallAndIsHeldFromThenOn) {
    // Behind the back wall, as ball 3 of the initial scene starts, heading in.
    ballCount = 1;
    gravity = Vector3(0, 0, 0);
    placeBall(0, Vector3(-100, 0, -350), Vector3(0, 0, 100));

    advanceSimulation();
    EXPECT_EQ(lastStepSurfaceHits, 0) << "one-way: no bounce from behind";
    EXPECT_NEAR(ballPositions[0].z(), -290, 1e-12);

    // Now inside, heading out: the wall turns it back.
    ballVelocities[0] = Vector3(0, 0, -100);
    advanceSimulation();
    EXPECT_EQ(lastStepSurfaceHits, 1);
    EXPECT_NEAR(ballPositions[0].z(), -250, 1e-12);
}

TEST_F(ExactTest, BallOutsideMovingAwayIsTurnedBackAndComesIn) {
    // Behind the back wall, moving away: the backstop at z = -349.999999 turns it back just
    // before 0.2, and it comes in through the wall just before 0.7.
    ballCount = 1;
    gravity = Vector3(0, 0, 0);
    placeBall(0, Vector3(-100, 0, -330), Vector3(0, 0, -100));

    advanceSimulation();
    EXPECT_EQ(lastStepSurfaceHits, 1);
    EXPECT_NEAR(ballPositions[0].z(), -310 + 2e-6, 1e-9);
    advanceSimulation();
    EXPECT_EQ(lastStepSurfaceHits, 0);
    EXPECT_NEAR(ballPositions[0].z(), -250 + 2e-6, 1e-9);
}

TEST_F(ExactTest, BallThatStartsOutsideIsNotLost) {
    // Ball 3 of the built-in ten starts 50 behind the back wall; in a generated scene the balls
    // inside can knock it away before it comes in. However they do, it stays within what a saved
    // scene may hold: 50 beyond the walls and the floor.
    for (const std::uint64_t seed : {1u, 2u, 5u}) {
        placeBalls(1000, seed);
        for (int call = 0; call < 600; ++call) {
            advanceSimulation();
            for (int k = 0; k < ballCount; ++k) {
                const Vector3& p = ballPositions[k];
                ASSERT_TRUE(std::fabs(p.x()) <= 350 && std::fabs(p.z()) <= 350 && p.y() >= -350)
                    << "seed " << seed << " call " << call << " ball " << k << " at " << p;
            }
        }
    }
}

TEST_F(ExactTest, BallInsideAPillarLeavesItFreely) {
    ballCount = 1;
    gravity = Vector3(0, 0, 0);
    placeBall(0, Vector3(0, 0, 0), Vector3(100, 0, 0));

    advanceSimulation();
    EXPECT_EQ(lastStepSurfaceHits, 0);
    EXPECT_NEAR(ballPositions[0].x(), 60, 1e-12);
    advanceSimulation();
    EXPECT_NEAR(ballPositions[0].x(), 120, 1e-12);

    // Outside now: held.
    ballVelocities[0] = Vector3(-100, 0, 0);
    advanceSimulation();
    EXPECT_EQ(lastStepSurfaceHits, 1);
    EXPECT_NEAR(ballPositions[0].x(), 100, 1e-12);
}

TEST_F(ExactTest, BallWithoutFiniteValuesIsLeftWhereItIs) {
    ballCount = 3;
    gravity = Vector3(0, 0, 0);
    placeBall(0, Vector3(NAN, 0, 0), Vector3(1, 0, 0));
    placeBall(1, Vector3(100, 100, 100), Vector3(INFINITY, 0, 0));
    placeBall(2, Vector3(-100, 200, -200), Vector3(1, 0, 0));

    for (int call = 0; call < 3; ++call) {
        advanceSimulation();
    }

    EXPECT_TRUE(std::isnan(ballPositions[0].x()));
    EXPECT_VECTOR_NEAR(ballPositions[1], 100, 100, 100, 0);
    EXPECT_VECTOR_NEAR(ballPositions[2], -98.2, 200, -200, 1e-12);
}

TEST_F(ExactTest, CrowdTooDenseForTheNeighbourListsIsMetExactly) {
    // Sixty balls at rest, overlapping within a box of 10, have more neighbours than a list holds:
    // they, and the balls fired at them from all sides, look through the grid instead. The balls
    // that come in apart must still meet every one of them 40 apart, and the crowd must come
    // apart as its balls are struck.
    ballCount = 0;
    for (int k = 0; k < 60; ++k) {
        placeBall(k, Vector3(150 + 2.5 * (k % 4), 150 + 2.5 * (k / 4 % 4), 200 + 2.5 * (k / 16)),
                  Vector3(0, 0, 0));
        ++ballCount;
    }
    const Vector3 centre(154, 154, 204);
    const Vector3 from[] = {Vector3(-1, 0, 0),    Vector3(0, 1, 0),       Vector3(0, 0, -1),
                            Vector3(0.6, 0, 0.8), Vector3(0, -0.6, -0.8), Vector3(0.8, 0.6, 0)};
    for (const Vector3& direction : from) {
        placeBall(ballCount, centre + direction * 120, direction * -50);
        ++ballCount;
    }
    SceneWatch watch;
    startWatch(watch);
    ASSERT_GT(watch.pairsNotHeld.size(), 1000u);
    for (int call = 0; call < 300; ++call) {
        noteBeforeCall(watch);
        advanceSimulation();
        const std::string broken = checkAfterCall(watch);
        ASSERT_EQ(broken, "") << "call " << call;
    }
    EXPECT_LT(watch.pairsNotHeld.size(), 100u) << "the crowd stays together";
}

// Where a ball starting at x = 0 and bouncing between the side walls at 100 is at time t: out
// to 300, back to -300 and in again, 1,200 a round.
double bouncingX(double t) {
    const double phase = std::fmod(100.0 * t, 1200.0);
    return phase < 300.0 ? phase : phase < 900.0 ? 600.0 - phase : phase - 1200.0;
}

TEST_F(ExactTest, BudgetEndsACallWithEveryBallWhereTheLastEventLeftIt) {
    // Bouncing between the side walls at 100 with a time step of 90,000: some 15,000 bounces
    // within one call, far above the budget at such a step. A second ball crawls along z and
    // tells the time at which the call stopped: the bouncing ball must be where it was then.
    ballCount = 2;
    timeStep = 90000;
    gravity = Vector3(0, 0, 0);
    placeBall(0, Vector3(0, 100, 200), Vector3(100, 0, 0));
    placeBall(1, Vector3(0, -200, -200), Vector3(0, 0, 0.01));

    advanceSimulation();

    EXPECT_TRUE(lastStepCapped);
    EXPECT_EQ(lastStepPasses, exactCallBudget(2, timeStep));
    const double stopped = (ballPositions[1].z() + 200.0) / 0.01;
    EXPECT_GT(stopped, 100.0);
    EXPECT_LT(stopped, 90000.0);
    EXPECT_NEAR(ballPositions[0].x(), bouncingX(stopped), 1e-6);

    // Up to a time step of 10 the budget is a backstop that this never reaches.
    timeStep = 10;
    advanceSimulation();
    EXPECT_FALSE(lastStepCapped);
}

// ---- Writes to the ball arrays between calls -------------------------------------------------

// Runs the engine and the reference side by side from the scene as it stands and returns the
// largest difference of a position after any call.
class Pair {
  public:
    Pair() { save(reference_); }

    double run(int calls) {
        double worst = 0.0;
        for (int call = 0; call < calls; ++call) {
            advanceSimulation();
            save(engine_);
            load(reference_);
            EXPECT_GE(referenceStep(), 0) << "the reference ran out of events";
            save(reference_);
            worst = std::max(worst, difference());
            load(engine_);
            for (Burst& burst : bursts) {
                burst.alpha = 0.0f;
            }
        }
        return worst;
    }

    /// Applies change to both copies of the scene.
    template <typename Change> void change(Change change) {
        change();
        save(engine_);
        load(reference_);
        change();
        save(reference_);
        load(engine_);
    }

  private:
    struct Copy {
        int count = 0;
        std::vector<Vector3> p;
        std::vector<Vector3> v;
        float angle = 0.0f;
    };

    static void save(Copy& copy) {
        copy.count = ballCount;
        copy.p.assign(ballPositions, ballPositions + ballCount);
        copy.v.assign(ballVelocities, ballVelocities + ballCount);
        copy.angle = sceneAngle;
    }

    static void load(const Copy& copy) {
        ballCount = copy.count;
        std::copy(copy.p.begin(), copy.p.end(), ballPositions);
        std::copy(copy.v.begin(), copy.v.end(), ballVelocities);
        sceneAngle = copy.angle;
    }

    double difference() const {
        EXPECT_EQ(engine_.count, reference_.count);
        double worst = 0.0;
        for (int k = 0; k < engine_.count; ++k) {
            worst = std::max(worst, engine_.p[k].distance(reference_.p[k]));
        }
        return worst;
    }

    Copy engine_;
    Copy reference_;
};

TEST_F(ExactTest, BallMovedBetweenCallsIsTakenAsNew) {
    // Two balls far apart; between calls one is put on a collision course with the other.
    ballCount = 2;
    placeBall(0, Vector3(-200, 100, 200), Vector3(0, 0, 0));
    placeBall(1, Vector3(200, 100, 200), Vector3(0, 0, 0));
    Pair pair;
    EXPECT_LT(pair.run(5), 1e-9);
    pair.change([] {
        ballPositions[1] = Vector3(-110, 100, 200);
        ballVelocities[1] = Vector3(-100, 0, 0);
    });
    EXPECT_LT(pair.run(1), 1e-9);
    EXPECT_LT(ballVelocities[0].x(), -99) << "the moved ball struck the other";
    EXPECT_LT(pair.run(5), 1e-9);
}

TEST_F(ExactTest, BallsAddedAndRemovedBetweenCalls) {
    placeBalls(30, 5);
    Pair pair;
    EXPECT_LT(pair.run(20), 1e-9);
    // One more, fired into the scene.
    pair.change([] {
        ballPositions[ballCount] = Vector3(0, 200, 250);
        ballVelocities[ballCount] = Vector3(0, -30, -60);
        ++ballCount;
    });
    EXPECT_LT(pair.run(20), 1e-9);
    pair.change([] { ballCount -= 5; });
    EXPECT_LT(pair.run(20), 1e-9);
}

TEST_F(ExactTest, SwitchingFromTheClassicStepMidRunJustWorks) {
    placeBalls(20, 3);
    physicsEngine = PhysicsEngine::Classic;
    for (int call = 0; call < 50; ++call) {
        advanceSimulation();
    }
    physicsEngine = PhysicsEngine::Exact;
    Pair pair;
    EXPECT_LT(pair.run(30), 1e-9);
}

TEST_F(ExactTest, StartingOverFromTheSameSceneGivesTheSameRun) {
    // The engine's state from an earlier run must not leak into a new one.
    placeBalls(200, 9);
    for (int call = 0; call < 100; ++call) {
        advanceSimulation();
    }
    std::vector<Vector3> first(ballPositions, ballPositions + ballCount);
    placeBalls(200, 9);
    for (int call = 0; call < 100; ++call) {
        advanceSimulation();
    }
    for (int k = 0; k < ballCount; ++k) {
        ASSERT_EQ(std::memcmp(&first[k], &ballPositions[k], 3 * sizeof(double)), 0) << k;
    }
}

// FNV-1a over the bit patterns of every position and velocity.
std::uint64_t sceneHash() {
    std::uint64_t hash = 14695981039346656037ull;
    for (int k = 0; k < ballCount; ++k) {
        for (const Vector3* v : {&ballPositions[k], &ballVelocities[k]}) {
            for (const double component : {v->x(), v->y(), v->z()}) {
                std::uint64_t bits = 0;
                std::memcpy(&bits, &component, sizeof bits);
                for (int b = 0; b < 8; ++b) {
                    hash ^= (bits >> (8 * b)) & 0xffu;
                    hash *= 1099511628211ull;
                }
            }
        }
    }
    return hash;
}

TEST_F(ExactTest, GeneratedSceneTrajectoryIsPinned) {
    // Every bit of 1,000 calls of the 1,000-ball generated scene (some 140,000 events): a build
    // for another platform, or a change to the engine, must reproduce them exactly.
    placeBalls(1000, defaultSceneSeed);
    long long events = 0;
    for (int call = 0; call < 1000; ++call) {
        advanceSimulation();
        events += lastStepEvents;
    }
    EXPECT_GT(events, 100000);
    EXPECT_EQ(sceneHash(), 0xdc20e3e09e425bdbull) << std::hex << sceneHash();
}

// ---- The same runs as the brute-force reference ---------------------------------------------

using Rng = std::mt19937_64;

double uniform(Rng& rng, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(rng);
}

void addBall(const Vector3& p, const Vector3& v) {
    ballPositions[ballCount] = p;
    ballVelocities[ballCount] = v;
    ++ballCount;
}

bool freeSpot(const Vector3& p) {
    if (roomExcursion(p) > 0.0) {
        return false;
    }
    for (int k = 0; k < ballCount; ++k) {
        if (p.distance(ballPositions[k]) < 40.0) {
            return false;
        }
    }
    return true;
}

void gas(Rng& rng) {
    while (ballCount < 30) {
        const Vector3 p(uniform(rng, -300, 300), uniform(rng, -300, 300), uniform(rng, -300, 300));
        if (freeSpot(p)) {
            addBall(p,
                    Vector3(uniform(rng, -30, 30), uniform(rng, -30, 30), uniform(rng, -30, 30)));
        }
    }
}

void generated(Rng&) {
    placeBalls(30, 11);
}

// A row of touching balls at rest, struck at one end; and a second row struck at both ends.
void touchingRows(Rng&) {
    for (int k = 0; k < 5; ++k) {
        addBall(Vector3(-250 + 40 * k, 50, -200), Vector3(0, 0, 0));
    }
    addBall(Vector3(-250 + 40 * 5 + 30, 50, -200), Vector3(-50, 0, 0));
    for (int k = 0; k < 4; ++k) {
        addBall(Vector3(-100 + 40 * k, 150, 200), Vector3(0, 0, 0));
    }
    addBall(Vector3(-160, 150, 200), Vector3(40, 0, 0));
    addBall(Vector3(100, 150, 200), Vector3(-40, 0, 0));
}

// Columns of touching balls just above the floor, at rest: each bounce runs a wave through the
// column. And touching pairs falling side by side. (A column resting on the floor itself falls
// 0.018 a call and meets the floor exactly at the end of each call, where rounding decides
// whether gravity's next kick comes before or after the bounce: no run of two programs agrees
// on that.)
void touchingStacks(Rng&) {
    for (int k = 0; k < 5; ++k) {
        addBall(Vector3(-250, -292.7 + 40 * k, 250), Vector3(0, 0, 0));
    }
    for (int k = 0; k < 3; ++k) {
        addBall(Vector3(-150, -200 + 40 * k, -250), Vector3(0, -5, 0));
    }
    addBall(Vector3(100, 0, 250), Vector3(3, -10, 0));
    addBall(Vector3(140, 0, 250), Vector3(3, -10, 0));
}

// Into the corners and edges of the room, reaching two or three surfaces at one moment.
void corners(Rng&) {
    addBall(Vector3(-250, -250, 250), Vector3(-100, -100, 100));
    addBall(Vector3(-250, 0, 250), Vector3(-100, 0, 100));
    addBall(Vector3(250, 100, 250), Vector3(100, 0, 100));
    addBall(Vector3(250, 100, -250), Vector3(100, -50, -100));
    addBall(Vector3(-250, 150, -250), Vector3(-100, 0, -100));
    addBall(Vector3(0, -250, 250), Vector3(0, -100, 100));
}

// Along the pillars: onto the creases where they meet the floor and the walls, down and along
// their surfaces, along their axes' direction, and straight at them.
void pillarLines(Rng&) {
    const double h = std::sqrt(0.5);
    addBall(Vector3(120, -250, 0), Vector3(0, -100, 0));
    addBall(Vector3(280, -250, 150), Vector3(0, -60, 0));
    addBall(Vector3(80, 250, 0), Vector3(0, -50, 0));
    addBall(Vector3(0, 100, -80), Vector3(0, 30, 0.5));
    addBall(Vector3(-200 + 50, 100 * h, 100 * h), Vector3(0, 40, 40));
    addBall(Vector3(-200, 150, -100), Vector3(0, -40, 0));
    addBall(Vector3(-200, -300 + 50 * std::sqrt(2.0) + 10, -300), Vector3(0, -20, 0));
    addBall(Vector3(200, -120, -200), Vector3(0, -60, 0));
}

// Pairs at the edge of their neighbour lists, which hold the balls within two cells along every
// axis. Ball a starts just inside the face of its cell at face; ball b starts a gap further on,
// gap along the axis and across apart. At a gap of two cells they lie three cells apart and are
// not listed: they meet only after a has crossed that face (at once) or b has moved closer;
// just under it, they lie two apart and are listed from the start. Fast, slow, one at rest,
// upward, grazing.
void atTheListsEdge(Rng&) {
    const double apart = 2.0 * cellSize;
    auto face = [](int n) { return gridOrigin + n * cellSize; };
    // Along axis (0 x, 1 y, 2 z) from base, with the across offset on the next axis.
    auto addPair = [](int axis, Vector3 base, double at, double gap, double across, double va,
                      double vb) {
        double a[3] = {base.x_, base.y_, base.z_};
        a[axis] = at;
        double b[3] = {a[0], a[1], a[2]};
        b[axis] += gap;
        b[(axis + 1) % 3] += across;
        double v[3] = {0.0, 0.0, 0.0};
        v[axis] = va;
        addBall(Vector3(a[0], a[1], a[2]), Vector3(v[0], v[1], v[2]));
        v[axis] = vb;
        addBall(Vector3(b[0], b[1], b[2]), Vector3(v[0], v[1], v[2]));
    };
    addPair(0, Vector3(0, 200, -250), face(4) - 1e-6, apart + 1e-3, 0.0, 3, -3);
    addPair(0, Vector3(0, 150, 250), face(20) - 1e-6, apart - 1e-3, 0.0, 30, -30);
    addPair(2, Vector3(250, 100, 0), face(6) - 1e-6, apart + 1e-3, 0.0, 0, -20);
    addPair(1, Vector3(-250, 0, 250), face(10) - 1e-6, apart + 1e-3, 0.0, 4, -4);
    addPair(2, Vector3(-260, -150, 0), face(16) - 1e-6, apart + 1e-3, 39.9, 6, -6);
    addPair(0, Vector3(0, 250, -200), face(12) - 1e-6, 5.0 * cellSize, 0.0, 150, 0);
}

// Ten balls at the largest step that must not drop time.
void largeStep(Rng& rng) {
    while (ballCount < 10) {
        const Vector3 p(uniform(rng, -300, 300), uniform(rng, -300, 300), uniform(rng, -300, 300));
        if (freeSpot(p)) {
            addBall(p,
                    Vector3(uniform(rng, -20, 20), uniform(rng, -20, 20), uniform(rng, -20, 20)));
        }
    }
}

struct ReferenceCase {
    const char* name;
    void (*place)(Rng&);
    double step;
    int calls;
};

void PrintTo(const ReferenceCase& c, std::ostream* out) {
    *out << c.name;
}

class ReferenceTest : public ExactTest, public ::testing::WithParamInterface<ReferenceCase> {};

// Runs are short: the gas is chaotic, and the two programs' rounding (about 1e-13 apart) grows
// some tenfold every 40 calls at time step 0.6 once the balls have met a few times.
TEST_P(ReferenceTest, EveryPositionAgrees) {
    const ReferenceCase& c = GetParam();
    double worst = 0.0;
    for (int seed = 0; seed < 3; ++seed) {
        Rng rng(static_cast<std::uint64_t>(seed));
        setUpSceneValues();
        ballCount = 0;
        c.place(rng);
        timeStep = c.step;
        Pair pair;
        const double difference = pair.run(c.calls);
        EXPECT_LT(difference, 1e-9) << "seed " << seed;
        worst = std::max(worst, difference);
    }
    std::printf("%s: largest difference from the reference %.3g\n", c.name, worst);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ReferenceTest,
                         ::testing::Values(ReferenceCase{"Gas", &gas, 0.6, 40},
                                           ReferenceCase{"Generated", &generated, 0.6, 200},
                                           ReferenceCase{"TouchingRows", &touchingRows, 0.6, 60},
                                           ReferenceCase{"TouchingStacks", &touchingStacks, 0.6,
                                                         60},
                                           ReferenceCase{"Corners", &corners, 0.6, 20},
                                           ReferenceCase{"PillarLines", &pillarLines, 0.6, 40},
                                           ReferenceCase{"ListsEdge", &atTheListsEdge, 0.6, 15},
                                           ReferenceCase{"LargeStep", &largeStep, 10, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
