// The shared invariants find every close pair at any ball count: a pair search that misses some
// would quietly weaken every soak test and the fuzzer.
#include <gtest/gtest.h>

#include <random>

#include "physics/scene.h"
#include "scene_invariants.h"

namespace {

TEST(SceneInvariants, CellSearchFindsThePairsEveryPairTestFinds) {
    std::mt19937_64 rng(11);
    // Dense enough for many close pairs; some far out, one not a number.
    std::uniform_real_distribution<double> coordinate(-200, 200);
    ballCount = 2000;
    for (int k = 0; k < ballCount; ++k) {
        ballPositions[k] = Vector3(coordinate(rng), coordinate(rng), coordinate(rng));
    }
    ballPositions[7] = Vector3(1e12, -1e12, 3);
    ballPositions[8] = Vector3(1e12, -1e12, 30);
    ballPositions[9] = Vector3(NAN, 0, 0);
    // On a cell face, 40 apart less a hair.
    ballPositions[10] = Vector3(0, 0, 0);
    ballPositions[11] = Vector3(40 - 1e-9, 0, 0);

    std::vector<std::pair<int, int>> everyPair;
    for (int i = 0; i < ballCount; ++i) {
        for (int j = i + 1; j < ballCount; ++j) {
            if (ballPositions[i].distance(ballPositions[j]) < 40.0) {
                everyPair.emplace_back(i, j);
            }
        }
    }
    const auto found = closePairs(40.0);
    EXPECT_GT(found.size(), 1000u);
    EXPECT_EQ(found, everyPair);
}

} // namespace
