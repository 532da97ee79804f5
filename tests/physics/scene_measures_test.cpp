// Energy and momentum of a known scene, each ball of mass 1.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/scene_measures.h"
#include "scene_fixture.h"

namespace {

using SceneMeasuresTest = SceneTest;

TEST_F(SceneMeasuresTest, KnownBalls) {
    ballCount = 3;
    // On the floor's collision plane: no potential energy.
    ballPositions[0] = Vector3(0, -300, 0);
    ballVelocities[0] = Vector3(3, 4, 0);
    ballPositions[1] = Vector3(10, -200, 5);
    ballVelocities[1] = Vector3(-1, 0, 2);
    ballPositions[2] = Vector3(-250, 300, 250);
    ballVelocities[2] = Vector3(0, 0, 0);
    const SceneMeasures m = measureScene();
    EXPECT_DOUBLE_EQ(m.kinetic, 12.5 + 2.5);
    // |g| h: 0.05 x 100 and 0.05 x 600.
    EXPECT_DOUBLE_EQ(m.potential, 5.0 + 30.0);
    EXPECT_DOUBLE_EQ(m.total, 50.0);
    EXPECT_DOUBLE_EQ(m.momentum.x(), 2.0);
    EXPECT_DOUBLE_EQ(m.momentum.y(), 4.0);
    EXPECT_DOUBLE_EQ(m.momentum.z(), 2.0);
    EXPECT_DOUBLE_EQ(m.momentumLength, std::sqrt(24.0));

    // Under another gravity, against the floor's plane all the same; no balls, no energy.
    gravity = Vector3(0, -0.1, 0);
    EXPECT_DOUBLE_EQ(measureScene().potential, 10.0 + 60.0);
    ballCount = 0;
    const SceneMeasures none = measureScene();
    EXPECT_EQ(none.total, 0.0);
    EXPECT_EQ(none.momentumLength, 0.0);
}

} // namespace
