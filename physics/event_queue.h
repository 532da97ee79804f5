// The exact engine's queue: each ball's time of its next predicted event, and a tournament tree
// over them (a complete binary tree whose every node holds the earlier of its two children), so
// that the earliest is always at the root and a ball's time changes with one comparison per
// level on its way up. A node keeps its winner's time beside its index, so the way up reads
// only the nodes along it. Ties go to the lower ball index, so the order of events is the same
// on every machine. Fixed storage for maxBalls: nothing is allocated.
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
    /// Node n holds the ball that comes first below it and its time; ball k's leaf is node
    /// leaves + k, its time never (infinity) when it has nothing ahead or is not queued.
    QueueEntry node[2 * queueLeavesMax];
    /// Leaves in use: a power of two, at least the balls queued.
    int leaves;
};

/// Makes room for balls 0 .. balls - 1, every one at time never.
void resetQueue(EventQueue& queue, int balls);

/// Ball's time becomes time (never takes it out). O(log leaves).
void setEventTime(EventQueue& queue, int ball, double time);

/// Ball's time written straight into its leaf; rebuildQueue orders the tree again after a batch.
inline void writeEventTime(EventQueue& queue, int ball, double time) {
    queue.node[queue.leaves + ball] = {time, ball};
}

/// Orders the tree again after times were written with writeEventTime. O(leaves).
void rebuildQueue(EventQueue& queue);

/// The ball whose time comes first (earliest, then lowest index), and that time.
inline const QueueEntry& firstEvent(const EventQueue& queue) {
    return queue.node[1];
}
