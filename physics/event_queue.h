// The exact engine's queue: one entry per ball, keyed by the time of the ball's next predicted
// event, in a binary min-heap that knows where each ball sits, so that a ball's key can change
// in place. Ties go to the lower ball index, so the order of events is the same on every
// machine. Fixed storage for maxBalls: nothing is allocated.
#pragma once

#include <cstdint>

#include "physics/scene.h"

struct QueueEntry {
    double time;
    std::int32_t ball;
};

/// No member initializers: a queue in static storage stays zero pages until it is used;
/// clearQueue sets it up.
struct EventQueue {
    QueueEntry heap[maxBalls];
    /// Where each ball sits in heap, -1 when it is not queued.
    std::int32_t place[maxBalls];
    int size;
};

/// Empties the queue; every ball becomes unqueued. Needed once before the first use.
void clearQueue(EventQueue& queue);

/// Queues ball at time, or moves it there when it is queued already. O(log size).
void setEventTime(EventQueue& queue, int ball, double time);

/// Takes ball out of the queue; nothing when it is not queued. O(log size).
void removeFromQueue(EventQueue& queue, int ball);

/// The ball whose entry comes first (earliest time, then lowest index); the queue must not be
/// empty.
inline const QueueEntry& firstEvent(const EventQueue& queue) {
    return queue.heap[0];
}

/// Restores the order after times were written straight into heap[].time: O(size).
void reorderQueue(EventQueue& queue);
