// The queue always yields the earliest time, ties to the lower ball, through any sequence of
// changes: checked against a plain search over every ball.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>

#include "physics/event_queue.h"

namespace {

constexpr double never = std::numeric_limits<double>::infinity();

QueueEntry slowestFirst(const double* times, int balls) {
    QueueEntry best{never, 0};
    for (int k = 0; k < balls; ++k) {
        if (times[k] < best.time || (times[k] == best.time && k < best.ball)) {
            best = {times[k], k};
        }
    }
    return best;
}

TEST(EventQueue, YieldsTheEarliestThroughAnyChanges) {
    // The queue is large: on the heap here, in static storage in the engine.
    auto queue = std::make_unique<EventQueue>();
    std::mt19937_64 rng(7);
    for (const int balls : {1, 2, 3, 17, 1000}) {
        SCOPED_TRACE(balls);
        resetQueue(*queue, balls);
        std::vector<double> times(static_cast<std::size_t>(balls), never);
        // Few distinct times, so that ties are common.
        std::uniform_int_distribution<int> ball(0, balls - 1);
        std::uniform_int_distribution<int> tick(0, 20);
        for (int step = 0; step < 20000; ++step) {
            const int k = ball(rng);
            const int t = tick(rng);
            times[k] = t == 20 ? never : 0.25 * t;
            setEventTime(*queue, k, times[k]);
            const QueueEntry expected = slowestFirst(times.data(), balls);
            ASSERT_EQ(firstEvent(*queue).time, expected.time) << step;
            ASSERT_EQ(firstEvent(*queue).ball, expected.ball) << step;
        }
        // A whole batch written at once, then ordered.
        for (int k = 0; k < balls; ++k) {
            times[k] = 0.5 * tick(rng);
            writeEventTime(*queue, k, times[k]);
        }
        rebuildQueue(*queue);
        const QueueEntry expected = slowestFirst(times.data(), balls);
        EXPECT_EQ(firstEvent(*queue).time, expected.time);
        EXPECT_EQ(firstEvent(*queue).ball, expected.ball);
    }
}

TEST(EventQueue, NothingQueuedIsNever) {
    auto queue = std::make_unique<EventQueue>();
    resetQueue(*queue, 5);
    EXPECT_EQ(firstEvent(*queue).time, never);
    setEventTime(*queue, 3, 1.0);
    setEventTime(*queue, 3, never);
    EXPECT_EQ(firstEvent(*queue).time, never);
}

} // namespace
