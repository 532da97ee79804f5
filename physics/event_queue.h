// The exact engine's queue: each ball's time of its next predicted event within one call's
// window, 0 to end. The window is cut into buckets of equal width, each a list of the balls whose
// times fall in it; the bucket the call has reached is a binary heap. Changing a time is then a
// few steps whatever the number of balls, and the heap only ever holds one bucket's balls, so
// however many balls share one time, each step stays O(log n). Times beyond the window are not
// kept: the next call writes every time again. Ties go to the lower ball index, so the order of
// events is the same on every machine. Fixed storage for maxBalls: nothing is allocated.
//
// Times may only move forward: a time written must not be earlier than the last time firstEvent
// returned (an event is never predicted before the present).
#pragma once

#include <cstdint>

#include "physics/scene.h"

struct QueueEntry {
    double time;
    std::int32_t ball;
};

/// Most buckets: the power of two at or above maxBalls.
inline constexpr int queueBucketsMax = 131072;
static_assert(queueBucketsMax >= maxBalls && (queueBucketsMax & (queueBucketsMax - 1)) == 0);

/// No member initializers: a queue in static storage stays zero pages until it is used;
/// startQueue sets it up.
struct EventQueue {
    /// Each ball's time, while it is kept.
    double time[maxBalls];
    /// Where each ball is kept: bucket b as b, place h of the heap as -2 - h, not kept as -1.
    std::int32_t where[maxBalls];
    /// Each bucket's balls as a list: its first, then each ball's next and previous.
    std::int32_t next[maxBalls];
    std::int32_t previous[maxBalls];
    std::int32_t first[queueBucketsMax];
    /// Bit b set while bucket b holds a ball.
    std::uint64_t occupied[queueBucketsMax / 64];
    /// The current bucket's balls, earliest (then lowest index) first.
    std::int32_t heap[maxBalls];
    int heapSize;
    /// Buckets in use (a power of two), the one in the heap, and buckets per unit of time.
    int buckets;
    int current;
    double scale;
    double end;
};

/// Empties the queue for balls 0 .. balls - 1 and a window from 0 to end. O(balls).
void startQueue(EventQueue& queue, int balls, double end);

/// Ball's time becomes time: kept when it lies within the window (never, or anything after end,
/// takes the ball out). Not earlier than the last time firstEvent returned. O(1), or O(log n) in
/// the current bucket.
void setEventTime(EventQueue& queue, int ball, double time);

/// The ball whose time comes first (earliest, then lowest index), and that time; time never
/// (infinity) and ball -1 when no ball is kept.
QueueEntry firstEvent(EventQueue& queue);
