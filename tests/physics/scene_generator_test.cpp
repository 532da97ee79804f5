#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "physics/scene.h"
#include "physics/scene_generator.h"
#include "physics/surface_side.h"

namespace {

// FNV-1a over the bits of every centre and velocity: pins the generated scene exactly.
std::uint64_t sceneHash() {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int k = 0; k < ballCount; ++k) {
        for (const Vector3* v : {&ballPositions[k], &ballVelocities[k]}) {
            for (double component : {v->x(), v->y(), v->z()}) {
                std::uint64_t bits = 0;
                std::memcpy(&bits, &component, sizeof bits);
                for (int byte = 0; byte < 8; ++byte) {
                    hash = (hash ^ ((bits >> (8 * byte)) & 0xffu)) * 0x100000001b3ull;
                }
            }
        }
    }
    return hash;
}

TEST(SceneGenerator, UpToTenBallsAreTheFirstOfTheBuiltInOnes) {
    for (int count : {1, 5, 10}) {
        SCOPED_TRACE(count);
        placeBalls(count, 99);
        ASSERT_EQ(ballCount, count);
        EXPECT_EQ(ballPositions[0].x(), 199.0);
        const int last = count - 1;
        if (last >= 3) {
            EXPECT_EQ(ballPositions[last].x(), 75.0 * last - 500);
            EXPECT_EQ(ballPositions[last].z(), 50.0 * last - 500);
        }
        EXPECT_EQ(ballVelocities[last].y(), -0.1);
    }
}

// Every generated ball inside the room, clear of the pillars, at least 40 from every other ball
// (built-in ones included), moving at a generated speed.
TEST(SceneGenerator, GeneratedBallsStartInsideAndApart) {
    constexpr int count = 3000;
    placeBalls(count, defaultSceneSeed);
    ASSERT_EQ(ballCount, count);
    for (int k = builtInBallCount; k < count; ++k) {
        const Vector3& p = ballPositions[k];
        ASSERT_LE(std::fabs(p.x()), 300.0) << k;
        ASSERT_LE(std::fabs(p.z()), 300.0) << k;
        ASSERT_GE(p.y(), -300.0) << k;
        for (const Pillar& pillar : pillars) {
            ASSERT_GT(pillarSide(pillar, p), 0.0) << k;
        }
        const double speed = ballVelocities[k].length();
        ASSERT_GE(speed, generatedSpeedLow - 1e-12) << k;
        ASSERT_LT(speed, generatedSpeedHigh + 1e-12) << k;
        for (int j = 0; j < k; ++j) {
            ASSERT_GE(p.distance(ballPositions[j]), 40.0) << k << " and " << j;
        }
    }
}

TEST(SceneGenerator, ASeedGivesOneSceneAndAnotherSeedAnother) {
    placeBalls(500, 7);
    const std::uint64_t first = sceneHash();
    placeBalls(500, 8);
    const std::uint64_t other = sceneHash();
    placeBalls(500, 7);
    EXPECT_EQ(sceneHash(), first);
    EXPECT_NE(other, first);
}

// The whole largest scene, bit for bit: a change here changes every generated run.
TEST(SceneGenerator, TheLargestSceneIsPinned) {
    placeBalls(maxBalls, defaultSceneSeed);
    ASSERT_EQ(ballCount, maxBalls);
    double highest = -300.0;
    for (int k = 0; k < ballCount; ++k) {
        highest = std::max(highest, ballPositions[k].y());
    }
    // Stacked upward as far as needed: about 175 balls a layer, 44 apart.
    EXPECT_GT(highest, 20000.0);
    EXPECT_LT(highest, 30000.0);
    EXPECT_EQ(sceneHash(), 0x19877b19d84e9570ull) << std::hex << sceneHash();
}

} // namespace
