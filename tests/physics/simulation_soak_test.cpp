// Long and random runs of the step: every call ends, values stay finite, the room holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "physics/exact_engine.h"
#include "scene_fixture.h"
#include "scene_invariants.h"

namespace {

bool finite(const Vector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

double uniform(std::mt19937_64& rng, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(rng);
}

int pick(std::mt19937_64& rng, int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(rng);
}

Vector3 randomVector(std::mt19937_64& rng, double size) {
    return Vector3(uniform(rng, -size, size), uniform(rng, -size, size), uniform(rng, -size, size));
}

// A scene of the awkward kinds: balls on planes and pillars, in corners, inside pillars,
// overlapping or coinciding, at rest, crawling, with equal velocities.
void makeRandomScene(std::mt19937_64& rng) {
    setUpSceneValues();
    ballCount = 1 + pick(rng, builtInBallCount);
    const double steps[] = {0.6, 0.6, 0.1, 1e-8, 2.5, -0.4};
    timeStep = steps[pick(rng, 6)];
    for (int k = 0; k < ballCount; ++k) {
        Vector3 p(uniform(rng, -300, 300), uniform(rng, -300, 400), uniform(rng, -300, 300));
        switch (pick(rng, 7)) {
        case 0:
            break;
        case 1: { // on a plane
            const BoundaryPlane& plane = planes[pick(rng, planeCount)];
            p = p - plane.normal * dot(plane.normal, p - plane.point);
            break;
        }
        case 2: // in a corner of the floor
            p = Vector3(pick(rng, 2) ? 300 : -300, -300, pick(rng, 2) ? 300 : -300);
            break;
        case 3: { // inside a pillar, or exactly on its surface
            const Pillar& pillar = pillars[pick(rng, pillarCount)];
            Vector3 radial = randomVector(rng, 1);
            radial = unit(radial - pillar.direction * dot(radial, pillar.direction));
            const double r = pick(rng, 2) ? pillar.radius : uniform(rng, 0, pillar.radius);
            p = pillar.point + pillar.direction * uniform(rng, -200, 200) + radial * r;
            break;
        }
        case 4: // on or near an earlier ball
            if (k > 0) {
                p = ballPositions[pick(rng, k)] + randomVector(rng, pick(rng, 2) ? 0.0 : 30.0);
            }
            break;
        case 5: // outside the room
            p = Vector3(uniform(rng, -500, 500), uniform(rng, -300, 500), uniform(rng, -500, 500));
            break;
        default: // on the pillar-floor crease
            p = Vector3(pick(rng, 2) ? 120 : 280, -300, uniform(rng, -300, 300));
            break;
        }
        ballPositions[k] = p;

        Vector3 v = randomVector(rng, 20);
        switch (pick(rng, 6)) {
        case 0:
            if (k > 0) {
                v = ballVelocities[k - 1];
            }
            break;
        case 1:
            v = Vector3(0, 0, 0);
            break;
        case 2:
            v = randomVector(rng, 1e-8);
            break;
        case 3:
            v = Vector3(0, -uniform(rng, 0, 100), 0);
            break;
        case 4:
            v = randomVector(rng, 500);
            break;
        default:
            break;
        }
        ballVelocities[k] = v;
    }
}

using SoakTest = SceneTest;

class EngineSoakTest : public SceneTest, public ::testing::WithParamInterface<PhysicsEngine> {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        physicsEngine = GetParam();
    }
    void TearDown() override {
        physicsEngine = PhysicsEngine::Classic;
        SceneTest::TearDown();
    }
};

TEST_P(EngineSoakTest, RandomScenesEndEveryCallWithFiniteValues) {
    const int scenes = 300;
    const int calls = 200;
    for (int seed = 0; seed < scenes; ++seed) {
        std::mt19937_64 rng(static_cast<std::uint64_t>(seed));
        makeRandomScene(rng);
        soundEnabled = seed % 2;
        SceneWatch watch;
        startWatch(watch);
        for (int call = 0; call < calls; ++call) {
            noteBeforeCall(watch);
            advanceSimulation();
            if (GetParam() == PhysicsEngine::Classic) {
                ASSERT_LE(lastStepPasses, maxStepPasses);
            } else {
                ASSERT_LE(lastStepPasses, exactCallBudget(ballCount, timeStep));
            }
            const std::string broken = checkAfterCall(watch);
            ASSERT_EQ(broken, "") << "seed " << seed << " call " << call;
            for (int k = 0; k < ballCount; ++k) {
                ASSERT_TRUE(finite(previousPositions[k]))
                    << "seed " << seed << " call " << call << " ball " << k;
            }
            for (const Burst& burst : bursts) {
                ASSERT_TRUE(burst.alpha <= 0.0f || finite(burst.position)) << "seed " << seed;
            }
            // Let the bursts fade as the drawing would, so that events keep spawning them.
            for (Burst& burst : bursts) {
                burst.alpha -= 0.05f;
            }
        }
    }
}

// Kinetic energy plus gravity's potential above the floor plane, for unit masses.
double energy(int k) {
    return 0.5 * dot(ballVelocities[k], ballVelocities[k]) -
           dot(gravity, ballPositions[k] - planes[0].point);
}

// FNV-1a over the bit patterns of every position and velocity.
std::uint64_t sceneHash() {
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int b = 0; b < 8; ++b) {
            hash ^= (bits >> (8 * b)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    for (int k = 0; k < ballCount; ++k) {
        for (const Vector3* v : {&ballPositions[k], &ballVelocities[k]}) {
            mix(v->x());
            mix(v->y());
            mix(v->z());
        }
    }
    return hash;
}

TEST_P(EngineSoakTest, InitialSceneKeepsItsBallsInsideTheirSurfaces) {
    // About 1 s in a release build, 15 s with the sanitizers, for the classic step; the exact
    // engine checks more after each call (the energy too) and runs a third as many.
    const bool classic = GetParam() == PhysicsEngine::Classic;
    const int calls = classic ? 300000 : 100000;
    SceneWatch watch;
    startWatch(watch);
    // Ball 3 starts behind the back wall and comes in through it; the others start inside.
    for (int k = 0; k < ballCount; ++k) {
        ASSERT_EQ(watch.ballHeld[k], k != 3) << k;
    }
    // Until ball 3 is wholly inside, it is still held to the surfaces it starts on the right
    // side of: all but plane 4, and outside every pillar.
    bool insidePlane[planeCount];
    bool outsidePillar[pillarCount];
    for (int s = 0; s < planeCount; ++s) {
        insidePlane[s] = dot(planes[s].normal, ballPositions[3] - planes[s].point) >= 0.0;
    }
    for (int s = 0; s < pillarCount; ++s) {
        outsidePillar[s] = axisDistance(pillars[s], ballPositions[3]) >= pillars[s].radius;
    }
    ASSERT_FALSE(insidePlane[4]);
    double total = 0.0;
    for (int k = 0; k < ballCount; ++k) {
        total += energy(k);
    }

    // Bounces and contacts keep the energy, and gravity applied once a call gives back what the
    // fall takes, up to a drift of order |gravity| * timeStep * speed at each floor bounce
    // (about 5 % over a million calls). With every ball above the floor, the bound on the sum
    // also bounds each ball's speed.
    const double bound = total * 1.1;
    for (int call = 0; call < calls; ++call) {
        noteBeforeCall(watch);
        advanceSimulation();
        const std::string broken = checkAfterCall(watch);
        ASSERT_EQ(broken, "") << "call " << call;
        const Vector3& p3 = ballPositions[3];
        for (int s = 0; s < planeCount && !watch.ballHeld[3]; ++s) {
            ASSERT_TRUE(!insidePlane[s] ||
                        dot(planes[s].normal, p3 - planes[s].point) >= -watch.limits.excursion)
                << "ball 3 through plane " << s << " at call " << call;
        }
        for (int s = 0; s < pillarCount && !watch.ballHeld[3]; ++s) {
            ASSERT_TRUE(!outsidePillar[s] ||
                        axisDistance(pillars[s], p3) >= pillars[s].radius - watch.limits.excursion)
                << "ball 3 into pillar " << s << " at call " << call;
        }
        double sum = 0.0;
        for (int k = 0; k < ballCount; ++k) {
            sum += energy(k);
        }
        ASSERT_LE(sum, bound) << "call " << call;
        for (Burst& burst : bursts) {
            burst.alpha -= 0.05f;
        }
    }
    EXPECT_TRUE(watch.ballHeld[3]) << "ball 3 came in";
    if (classic) {
        EXPECT_LT(watch.mostPasses, maxStepPasses);
        // Pins the whole run: the same bits as the 20,000-call hash below up to call 25,907;
        // from call 25,908 on, a graze that the plain contact search passes over is answered.
        EXPECT_EQ(sceneHash(), 0x9c0b29e849134475ull) << std::hex << sceneHash();
    }
}

TEST_F(SoakTest, InitialSceneGivesTheSameNumbersEveryTime) {
    for (int call = 0; call < 20000; ++call) {
        advanceSimulation();
        for (Burst& burst : bursts) {
            burst.alpha -= 0.05f;
        }
    }
    EXPECT_EQ(sceneHash(), 0x3ff92eaa5961a872ull) << std::hex << sceneHash();
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineSoakTest,
                         ::testing::Values(PhysicsEngine::Classic, PhysicsEngine::Exact),
                         [](const auto& info) { return std::string(engineName(info.param)); });

} // namespace
