// The step allocates nothing: the allocation counter replaces the global operator new.
#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "physics/scene_generator.h"
#include "scene_fixture.h"

namespace {

using AllocationTest = SceneTest;

TEST_F(AllocationTest, StepAllocatesNothing) {
    // Contacts, bounces and sounds included.
    ballCount = 2;
    placeBall(0, Vector3(-50, 100, 200), Vector3(100, 0, 0));
    placeBall(1, Vector3(50, 100, 200), Vector3(-100, 0, 0));
    countingAllocations = true;
    advanceSimulation();
    countingAllocations = false;
    ASSERT_EQ(soundCalls, 1);

    setUpSceneValues();
    countingAllocations = true;
    for (int call = 0; call < 20000; ++call) {
        advanceSimulation();
    }
    countingAllocations = false;
    EXPECT_EQ(countedAllocations, 0);
}

TEST_F(AllocationTest, ExactEngineAllocatesNothingEvenOnTheLargestScene) {
    // From the first call, which takes in the whole scene, through calls that take in a moved
    // ball, a ball added and balls taken away.
    placeBalls(maxBalls, defaultSceneSeed);
    physicsEngine = PhysicsEngine::Exact;
    countingAllocations = true;
    for (int call = 0; call < 4; ++call) {
        advanceSimulation();
    }
    ballPositions[500] = Vector3(0, 200, 250);
    ballVelocities[500] = Vector3(0, -30, -60);
    --ballCount;
    advanceSimulation();
    ++ballCount;
    advanceSimulation();
    countingAllocations = false;
    physicsEngine = PhysicsEngine::Classic;
    EXPECT_GT(lastStepEvents, 0);
    EXPECT_EQ(countedAllocations, 0);
}

} // namespace
