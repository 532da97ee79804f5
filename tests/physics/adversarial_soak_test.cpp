// Scenes built to break the step, at every time step from 0.1 to 1000, with the invariants
// checked after every call. Each run is fixed by its family, time step and seed, which a failure
// names so that it can be replayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <tuple>

#include "scene_fixture.h"
#include "scene_invariants.h"

namespace {

using Rng = std::mt19937_64;

double uniform(Rng& rng, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(rng);
}

int pick(Rng& rng, int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(rng);
}

Vector3 randomVector(Rng& rng, double size) {
    return Vector3(uniform(rng, -size, size), uniform(rng, -size, size), uniform(rng, -size, size));
}

Vector3 randomDirection(Rng& rng) {
    Vector3 v;
    do {
        v = randomVector(rng, 1.0);
    } while (v.length() < 0.1 || v.length() > 1.0);
    return unit(v);
}

// Up to maxSpeed in length, in a random direction.
Vector3 randomVelocity(Rng& rng, double maxSpeed) {
    return randomDirection(rng) * uniform(rng, 0.0, maxSpeed);
}

// A velocity at rounding level or a little above, in a random direction.
Vector3 tinyVelocity(Rng& rng) {
    return randomDirection(rng) * std::pow(10.0, uniform(rng, -15.0, -7.0));
}

// Inside the room and at least 40 from every ball placed so far.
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

void addBall(const Vector3& p, const Vector3& v) {
    ballPositions[ballCount] = p;
    ballVelocities[ballCount] = v;
    ++ballCount;
}

Vector3 randomInside(Rng& rng) {
    Vector3 p;
    do {
        p = Vector3(uniform(rng, -300, 300), uniform(rng, -300, 300), uniform(rng, -300, 300));
    } while (!freeSpot(p));
    return p;
}

// Two unit vectors across the pillar's axis.
void pillarBasis(const Pillar& pillar, Vector3& across, Vector3& other) {
    const Vector3 helper =
        std::fabs(pillar.direction.x()) < 0.9 ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    Vector3 c;
    cross(pillar.direction, helper, c);
    across = unit(c);
    cross(pillar.direction, across, other);
}

// Pairs exactly touching, with equal, nearly equal or opposite velocities; the first pair of
// seed 0 is the pair that once sank through the floor.
void touchingPairs(Rng& rng, int seed) {
    if (seed == 0) {
        addBall(Vector3(-100, -295, 200), Vector3(1e-15, -20, 0));
        addBall(Vector3(-99.999999999999986, -255, 200), Vector3(0, -20, 0));
    }
    for (int tries = 0; ballCount < builtInBallCount && tries < 1000; ++tries) {
        const Vector3 a = randomInside(rng);
        const Vector3 b = a + randomDirection(rng) * 40.0;
        if (!freeSpot(b)) {
            continue;
        }
        const Vector3 v = randomVelocity(rng, 20.0);
        const int kind = pick(rng, 3);
        addBall(a, v);
        addBall(b, kind == 0 ? v : kind == 1 ? v + tinyVelocity(rng) : -v);
    }
}

// On a plane or a pillar: at rest, sliding along it, or into or out of it at rounding level.
void onSurfaces(Rng& rng, int) {
    for (int tries = 0; ballCount < builtInBallCount && tries < 1000; ++tries) {
        const int surface = pick(rng, planeCount + pillarCount);
        Vector3 p;
        Vector3 normal;
        Vector3 slide = randomDirection(rng);
        if (surface < planeCount) {
            const BoundaryPlane& plane = planes[surface];
            normal = plane.normal;
            p = randomInside(rng);
            p = p - normal * dot(normal, p - plane.point);
        } else {
            const Pillar& pillar = pillars[surface - planeCount];
            Vector3 across;
            Vector3 other;
            pillarBasis(pillar, across, other);
            const double angle = uniform(rng, 0, 2 * std::numbers::pi);
            normal = across * std::cos(angle) + other * std::sin(angle);
            p = pillar.point + pillar.direction * uniform(rng, -400, 400) + normal * pillar.radius;
            if (pick(rng, 2) == 0) {
                slide = pillar.direction;
            }
        }
        if (!freeSpot(p)) {
            continue;
        }
        slide = unit(slide - normal * dot(slide, normal));
        Vector3 v = slide * uniform(rng, 0.0, 20.0);
        switch (pick(rng, 4)) {
        case 0:
            v = Vector3(0, 0, 0);
            break;
        case 1:
            v = v + normal * (v.length() * std::pow(10.0, uniform(rng, -16.0, -8.0)) *
                              (pick(rng, 2) ? 1.0 : -1.0));
            break;
        default:
            break;
        }
        addBall(p, v);
    }
}

// A point where a pillar meets a plane, or none when they do not meet at that angle.
bool creasePoint(const Pillar& pillar, const BoundaryPlane& plane, Rng& rng, Vector3& point) {
    Vector3 across;
    Vector3 other;
    pillarBasis(pillar, across, other);
    const Vector3& n = plane.normal;
    const double facing = dot(n, pillar.direction);
    double angle = uniform(rng, 0, 2 * std::numbers::pi);
    double along = uniform(rng, -400, 400);
    if (std::fabs(facing) > 1e-12) {
        const Vector3 radial = across * std::cos(angle) + other * std::sin(angle);
        along = (dot(n, plane.point - pillar.point) - pillar.radius * dot(n, radial)) / facing;
    } else {
        // Axis parallel to the plane: the two lines where the surface cuts it, if it does.
        const double a = dot(n, across);
        const double b = dot(n, other);
        const double c = dot(n, plane.point - pillar.point) / pillar.radius;
        const double size = std::hypot(a, b);
        if (std::fabs(c) > size) {
            return false;
        }
        angle = std::atan2(b, a) + (pick(rng, 2) ? 1.0 : -1.0) * std::acos(c / size);
    }
    point = pillar.point + pillar.direction * along +
            (across * std::cos(angle) + other * std::sin(angle)) * pillar.radius;
    return true;
}

// Dropped onto, or resting on, the lines where the pillars meet the floor and the walls.
void onCreases(Rng& rng, int) {
    for (int tries = 0; ballCount < builtInBallCount && tries < 5000; ++tries) {
        Vector3 p;
        if (!creasePoint(pillars[pick(rng, pillarCount)], planes[pick(rng, planeCount)], rng, p)) {
            continue;
        }
        const double drop = pick(rng, 3) == 0 ? 0.0 : uniform(rng, 0.0, 80.0);
        p = p + Vector3(0, drop, 0);
        if (!freeSpot(p)) {
            continue;
        }
        const Vector3 v = pick(rng, 2) ? Vector3(0, -uniform(rng, 0, 20), 0) : tinyVelocity(rng);
        addBall(p, v);
    }
}

// In the corners and along the edges of the room, heading anywhere at up to 60; among them the
// corner where pillar 2 meets the back wall and the floor.
void inCorners(Rng& rng, int) {
    for (int tries = 0; ballCount < builtInBallCount && tries < 1000; ++tries) {
        const double sx = pick(rng, 2) ? 300.0 : -300.0;
        const double sz = pick(rng, 2) ? 300.0 : -300.0;
        Vector3 p;
        switch (pick(rng, 4)) {
        case 0:
            p = Vector3(sx, -300, sz);
            break;
        case 1:
            p = Vector3(sx, uniform(rng, -300, 300), sz);
            break;
        case 2:
            p = pick(rng, 2) ? Vector3(sx, -300, uniform(rng, -300, 300))
                             : Vector3(uniform(rng, -300, 300), -300, sz);
            break;
        default:
            p = Vector3(uniform(rng, -260, -140), uniform(rng, -300, -150),
                        uniform(rng, -300, -230));
            break;
        }
        if (!freeSpot(p)) {
            continue;
        }
        addBall(p, randomVelocity(rng, 60.0));
    }
}

// Ten balls, each touching one placed before it: at rest, drifting together, or struck.
void clusters(Rng& rng, int) {
    addBall(randomInside(rng), Vector3(0, 0, 0));
    for (int tries = 0; ballCount < builtInBallCount && tries < 5000; ++tries) {
        const Vector3 p = ballPositions[pick(rng, ballCount)] + randomDirection(rng) * 40.0;
        if (freeSpot(p)) {
            addBall(p, Vector3(0, 0, 0));
        }
    }
    const int kind = pick(rng, 3);
    const Vector3 drift = randomVelocity(rng, 20.0);
    for (int k = 0; k < ballCount; ++k) {
        ballVelocities[k] = kind == 1 ? drift : kind == 2 ? tinyVelocity(rng) : Vector3(0, 0, 0);
    }
    if (kind == 2) {
        ballVelocities[pick(rng, ballCount)] = randomVelocity(rng, 20.0);
    }
}

// Anywhere, at up to 60 a component.
void fast(Rng& rng, int) {
    const int count = 1 + pick(rng, builtInBallCount);
    while (ballCount < count) {
        addBall(randomInside(rng), randomVector(rng, 60.0));
    }
}

// The scene the program starts with; ball 3 comes in through the back wall.
void initialScene(Rng&, int) {
    setUpSceneValues();
}

struct Family {
    const char* name;
    void (*place)(Rng&, int seed);
};

void PrintTo(const Family& family, std::ostream* out) {
    *out << family.name;
}

struct StepRun {
    double step;
    int calls;
};

// Fewer calls at the largest steps: once the balls are fast every call there runs to the cap.
constexpr StepRun stepRuns[] = {{0.1, 3000}, {0.6, 3000}, {3, 2000},
                                {10, 1000},  {150, 60},   {1000, 12}};
constexpr int seedsPerStep = 3;

class AdversarialSoakTest
    : public SceneTest,
      public ::testing::WithParamInterface<std::tuple<Family, PhysicsEngine>> {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        physicsEngine = std::get<1>(GetParam());
    }
    void TearDown() override {
        physicsEngine = PhysicsEngine::Classic;
        SceneTest::TearDown();
    }
};

TEST_P(AdversarialSoakTest, EveryCallKeepsTheInvariants) {
    const Family& family = std::get<0>(GetParam());
    const char* engine = engineName(physicsEngine);
    SceneWatch worst;
    for (std::size_t s = 0; s < std::size(stepRuns); ++s) {
        for (int seed = 0; seed < seedsPerStep; ++seed) {
            Rng rng(static_cast<std::uint64_t>(1000 * s + seed));
            setUpSceneValues();
            ballCount = 0;
            family.place(rng, seed);
            timeStep = stepRuns[s].step;
            soundEnabled = seed % 2;
            SceneWatch watch;
            startWatch(watch);
            ASSERT_TRUE(watch.capChecked) << family.name << " placed overlapping balls";
            for (int call = 0; call < stepRuns[s].calls; ++call) {
                noteBeforeCall(watch);
                advanceSimulation();
                const std::string broken = checkAfterCall(watch);
                if (!broken.empty()) {
                    ADD_FAILURE() << family.name << ", " << engine << ", time step " << timeStep
                                  << ", seed " << seed << ", call " << call << ": " << broken;
                    break;
                }
                for (Burst& burst : bursts) {
                    burst.alpha -= 0.05f;
                }
            }
            if (timeStep <= largestUncappedStep) {
                worst.mostPasses = std::max(worst.mostPasses, watch.mostPasses);
                worst.mostEvents = std::max(worst.mostEvents, watch.mostEvents);
            }
            worst.worstExcursion = std::max(worst.worstExcursion, watch.worstExcursion);
            worst.worstOverlap = std::max(worst.worstOverlap, watch.worstOverlap);
            worst.worstEnergyDrift = std::max(worst.worstEnergyDrift, watch.worstEnergyDrift);
        }
    }
    std::printf("%s, %s: most passes in a call (steps up to 10) %d, most events %lld, worst "
                "excursion %.3g, worst overlap %.3g, worst energy drift %.3g\n",
                family.name, engine, worst.mostPasses, worst.mostEvents, worst.worstExcursion,
                worst.worstOverlap, worst.worstEnergyDrift);
}

INSTANTIATE_TEST_SUITE_P(
    Families, AdversarialSoakTest,
    ::testing::Combine(::testing::Values(Family{"TouchingPairs", &touchingPairs},
                                         Family{"OnSurfaces", &onSurfaces},
                                         Family{"OnCreases", &onCreases},
                                         Family{"InCorners", &inCorners},
                                         Family{"Clusters", &clusters}, Family{"Fast", &fast},
                                         Family{"InitialScene", &initialScene}),
                       ::testing::Values(PhysicsEngine::Classic, PhysicsEngine::Exact)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" +
               engineName(std::get<1>(info.param));
    });

} // namespace
