// The exact engine's queue: each ball's time of its next predicted event, and a tournament tree
// over them (a complete binary tree whose every node holds the earlier of its two children), so
// that the earliest is always at the root and a ball's time changes with one comparison per
// level on its way up. Ties go to the lower ball index, so the order of events is the same on
// every machine. Fixed storage for maxBalls: nothing is allocated.
#pragma once

#include <cstdint>

#include "physics/scene.h"

struct QueueEntry {
    double time;
    std::int32_t ball;
};

/// Leaves of the largest tree: the power of two at or above maxBalls.
inline constexpr int queueLeavesMax = 131072;
static_assert(queueLeavesMax >= maxBalls && (queueLeavesMax & (queueLeavesMax - 1)) == 0);

/// No member initializers: a queue in static storage stays zero pages until it is used;
/// resetQueue sets it up.
struct EventQueue {
    /// Each ball's time; never (infinity) for a ball with nothing ahead or not queued.
    double time[queueLeavesMax];
    /// Node n holds the ball that comes first below it; leaves at leaves .. 2 leaves - 1.
    std::int32_t winner[2 * queueLeavesMax];
    /// Leaves in use: a power of two, at least the balls queued.
    int leaves;
};

/// Makes room for balls 0 .. balls - 1, every one at time never.
void resetQueue(EventQueue& queue, int balls);

/// Ball's time becomes time (never takes it out). O(log leaves).
void setEventTime(EventQueue& queue, int ball, double time);

/// Orders the tree again after times were written straight into time[]. O(leaves).
void rebuildQueue(EventQueue& queue);

/// The ball whose time comes first (earliest, then lowest index), and that time.
inline QueueEntry firstEvent(const EventQueue& queue) {
    const std::int32_t ball = queue.winner[1];
    return {queue.time[ball], ball};
}
