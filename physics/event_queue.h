// The exact engine's queue: each ball's time of its next predicted event, and a tournament tree
// over them (every node holds the earliest of its four children), so that the earliest is always
// at the root and a ball's time changes with a few comparisons per level on its way up. A node
// keeps its winner's time beside its index, and the four children of a node fill one cache line,
// so the way up reads one line per level. Ties go to the lower ball index, so the order of events
// is the same on every machine. Fixed storage for maxBalls: nothing is allocated.
#pragma once

#include <cstdint>

#include "physics/scene.h"

struct QueueEntry {
    double time;
    std::int32_t ball;
};

/// Leaves of the largest tree: the power of four at or above maxBalls.
inline constexpr int queueLeavesMax = 262144;
static_assert(queueLeavesMax >= maxBalls && (queueLeavesMax & (queueLeavesMax - 1)) == 0);

/// Where a node lies in EventQueue::node: three places on, so that every group of four children
/// (nodes 4n + 1 .. 4n + 4) starts on a cache line.
inline constexpr int queueNodeShift = 3;

/// No member initializers: a queue in static storage stays zero pages until it is used;
/// resetQueue sets it up.
struct EventQueue {
    /// Node n (root 0, children of n at 4n + 1 .. 4n + 4) at node[n + queueNodeShift]: the ball
    /// that comes first below it and its time. Ball k's leaf is node inner + k, its time never
    /// (infinity) when it has nothing ahead or is not queued.
    alignas(64) QueueEntry node[(4 * queueLeavesMax - 1) / 3 + queueNodeShift + 1];
    /// Leaves in use: a power of four, at least the balls queued; inner nodes before them.
    int leaves;
    int inner;
};

/// Makes room for balls 0 .. balls - 1, every one at time never.
void resetQueue(EventQueue& queue, int balls);

/// Ball's time becomes time (never takes it out). O(log leaves).
void setEventTime(EventQueue& queue, int ball, double time);

/// Ball's time written straight into its leaf; rebuildQueue orders the tree again after a batch.
inline void writeEventTime(EventQueue& queue, int ball, double time) {
    queue.node[queue.inner + ball + queueNodeShift] = {time, ball};
}

/// Orders the tree again after times were written with writeEventTime. O(leaves).
void rebuildQueue(EventQueue& queue);

/// Makes room for balls 0 .. balls - 1 without touching any time: leaves beyond the balls must
/// be written before rebuildQueue.
void sizeQueue(EventQueue& queue, int balls);

/// The ball whose time comes first (earliest, then lowest index), and that time.
inline const QueueEntry& firstEvent(const EventQueue& queue) {
    return queue.node[queueNodeShift];
}
