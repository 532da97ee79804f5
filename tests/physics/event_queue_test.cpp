// The queue always yields the earliest time within its window, ties to the lower ball, through
// any sequence of changes that moves time forward as the engine does: checked against a plain
// search over every ball.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "physics/event_queue.h"

namespace {

constexpr double never = std::numeric_limits<double>::infinity();

// The earliest time up to end, then the lowest ball; never and -1 when there is none.
QueueEntry searched(const std::vector<double>& times, double end) {
    QueueEntry best{never, -1};
    for (int k = 0; k < static_cast<int>(times.size()); ++k) {
        if (times[k] <= end && (times[k] < best.time || best.ball < 0)) {
            best = {times[k], k};
        }
    }
    return best;
}

void expectSame(const QueueEntry& got, const QueueEntry& expected, int step) {
    ASSERT_EQ(got.time, expected.time) << step;
    ASSERT_EQ(got.ball, expected.ball) << step;
}

struct Window {
    int balls;
    double end;
    /// Times are multiples of this (so that ties are common), and run this far past the end.
    double tick;
    double beyond;
};

class EventQueueTest : public ::testing::TestWithParam<Window> {};

TEST_P(EventQueueTest, YieldsTheEarliestThroughAnyChanges) {
    // As the engine uses it: the first ball's event is taken and it gets a later time (or none),
    // and now and then other balls' times change too, never to before the present.
    const Window w = GetParam();
    auto queue = std::make_unique<EventQueue>();
    std::mt19937_64 rng(7);
    const int ticks = static_cast<int>((w.end + w.beyond) / w.tick);
    std::uniform_int_distribution<int> tick(0, ticks);
    std::uniform_int_distribution<int> ball(0, w.balls - 1);
    std::uniform_int_distribution<int> ahead(0, 4);
    for (int round = 0; round < 3; ++round) {
        startQueue(*queue, w.balls, w.end);
        std::vector<double> times(static_cast<std::size_t>(w.balls), never);
        for (int k = 0; k < w.balls; ++k) {
            const int t = tick(rng);
            times[k] = t == ticks ? never : w.tick * t;
            setEventTime(*queue, k, times[k]);
        }
        for (int step = 0; step < 20000; ++step) {
            const QueueEntry first = firstEvent(*queue);
            expectSame(first, searched(times, w.end), step);
            if (first.ball < 0) {
                break;
            }
            const double now = first.time;
            // The ball taken: a later time, the same one, or none.
            const int a = ahead(rng);
            times[first.ball] = a == 4 ? never : now + w.tick * a;
            setEventTime(*queue, first.ball, times[first.ball]);
            if (step % 3 == 0) {
                const int other = ball(rng);
                times[other] = now + w.tick * ahead(rng);
                setEventTime(*queue, other, times[other]);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EventQueueTest,
                         ::testing::Values(Window{1, 0.6, 0.1, 0.2}, Window{3, 0.6, 0.05, 0.3},
                                           Window{17, 0.6, 0.01, 0.1},
                                           Window{1000, 0.6, 0.001, 0.1},
                                           Window{1000, 10.0, 0.5, 5.0},
                                           Window{5000, 1e-3, 1e-7, 1e-4}));

TEST(EventQueue, NothingKeptIsNever) {
    auto queue = std::make_unique<EventQueue>();
    startQueue(*queue, 5, 0.6);
    EXPECT_EQ(firstEvent(*queue).time, never);
    EXPECT_EQ(firstEvent(*queue).ball, -1);
    setEventTime(*queue, 3, 0.5);
    setEventTime(*queue, 3, never);
    setEventTime(*queue, 2, 0.7);
    EXPECT_EQ(firstEvent(*queue).time, never) << "0.7 lies beyond the window";
    // The end itself is within it, and so is 0 in an empty window.
    setEventTime(*queue, 4, 0.6);
    EXPECT_EQ(firstEvent(*queue).ball, 4);
    startQueue(*queue, 5, 0.0);
    setEventTime(*queue, 1, 0.0);
    EXPECT_EQ(firstEvent(*queue).ball, 1);
}

TEST(EventQueue, ManyBallsAtOneTimeComeOutInOrder) {
    // A whole scene at one time (balls at rest, all crossing into new cells at once): they come out
    // by index, each in a few steps.
    constexpr int balls = 100000;
    auto queue = std::make_unique<EventQueue>();
    startQueue(*queue, balls, 0.6);
    for (int k = balls - 1; k >= 0; --k) {
        setEventTime(*queue, k, 0.3);
    }
    for (int k = 0; k < balls; ++k) {
        const QueueEntry first = firstEvent(*queue);
        ASSERT_EQ(first.ball, k);
        ASSERT_EQ(first.time, 0.3);
        setEventTime(*queue, k, never);
    }
    EXPECT_EQ(firstEvent(*queue).ball, -1);
}

} // namespace
