// The step allocates nothing: the allocation counter replaces the global operator new.
#include <gtest/gtest.h>

#include "allocation_counter.h"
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

} // namespace
