/*
 * Keeps each ball's next event time in a bucketed queue. setEventTime first takes the ball out of
 * wherever `where` says it is. It then puts the ball into the heap if its bucket is at or before
 * current, or at the front of its bucket's list otherwise, setting that bucket's occupied bit.
 * When the heap is empty, firstEvent finds the next set bit, moves current there and pours that
 * bucket's list into the heap.
 */
#include "physics/event_queue.h"

#include <bit>
#include <limits>

namespace {

constexpr int notKept = -1;

// Heap places are stored from -2 downward, so they never clash with buckets (0 or more) or notKept
// (-1): place 0 is -2, place 3 is -5.
constexpr std::int32_t heapPlace(int h) {
    return -2 - h;
}

bool before(const EventQueue& queue, int a, int b) {
    const double ta = queue.time[a];
    const double tb = queue.time[b];
    // Equal times fall back to the lower index, a strict total order, so the heap's order never
    // depends on the order of insertion.
    return ta < tb || (ta == tb && a < b);
}

void placeInHeap(EventQueue& queue, int h, int ball) {
    queue.heap[h] = ball;
    queue.where[ball] = heapPlace(h);
}

// Moves the hole rather than swapping: each parent that comes after ball shifts down one place,
// and ball is written once where the climb stops, `where` updated for every ball moved.
void siftUp(EventQueue& queue, int h) {
    const int ball = queue.heap[h];
    while (h > 0) {
        const int parent = (h - 1) / 2;
        if (!before(queue, ball, queue.heap[parent])) {
            break;
        }
        placeInHeap(queue, h, queue.heap[parent]);
        h = parent;
    }
    placeInHeap(queue, h, ball);
}

void siftDown(EventQueue& queue, int h) {
    const int ball = queue.heap[h];
    for (;;) {
        int child = 2 * h + 1;
        if (child >= queue.heapSize) {
            break;
        }
        if (child + 1 < queue.heapSize && before(queue, queue.heap[child + 1], queue.heap[child])) {
            ++child;
        }
        if (!before(queue, queue.heap[child], ball)) {
            break;
        }
        placeInHeap(queue, h, queue.heap[child]);
        h = child;
    }
    placeInHeap(queue, h, ball);
}

void pushHeap(EventQueue& queue, int ball) {
    placeInHeap(queue, queue.heapSize++, ball);
    siftUp(queue, queue.heapSize - 1);
}

void removeFromHeap(EventQueue& queue, int h) {
    // The last entry fills the hole; it may belong above or below that place, so its parent
    // decides which way it is sifted.
    const int last = queue.heap[--queue.heapSize];
    if (h == queue.heapSize) {
        return;
    }
    placeInHeap(queue, h, last);
    if (h > 0 && before(queue, last, queue.heap[(h - 1) / 2])) {
        siftUp(queue, h);
    } else {
        siftDown(queue, h);
    }
}

void removeFromBucket(EventQueue& queue, int ball, int bucket) {
    const int previous = queue.previous[ball];
    const int next = queue.next[ball];
    if (previous >= 0) {
        queue.next[previous] = next;
    } else {
        queue.first[bucket] = next;
        // Taking a bucket's only ball clears its occupied bit, so firstEvent never stops on an
        // empty bucket.
        if (next < 0) {
            queue.occupied[bucket / 64] &= ~(std::uint64_t{1} << (bucket % 64));
        }
    }
    if (next >= 0) {
        queue.previous[next] = previous;
    }
}

// The bucket of a time within the window: floor(time * scale), which never decreases as the
// time grows, at most the last.
int bucketOf(const EventQueue& queue, double time) {
    const double b = time * queue.scale;
    // A negative time, 0 or not a number go to bucket 0; the time end itself gives scale * end =
    // buckets and is clamped into the last bucket.
    if (!(b > 0.0)) {
        return 0;
    }
    return b < queue.buckets - 1 ? static_cast<int>(b) : queue.buckets - 1;
}

} // namespace

void startQueue(EventQueue& queue, int balls, double end) {
    // At least 64 buckets and a power of two, so occupied is whole words: 1000 balls give 1024
    // buckets in 16 words.
    int buckets = 64;
    while (buckets < balls) {
        buckets *= 2;
    }
    queue.buckets = buckets;
    queue.current = 0;
    queue.end = end;
    // An empty window leaves scale 0, which puts every kept time into bucket 0 and so straight
    // into the heap.
    queue.scale = end > 0.0 ? buckets / end : 0.0;
    queue.heapSize = 0;
    for (int b = 0; b < buckets; ++b) {
        queue.first[b] = -1;
    }
    for (int w = 0; w < buckets / 64; ++w) {
        queue.occupied[w] = 0;
    }
    for (int k = 0; k < balls; ++k) {
        queue.where[k] = notKept;
    }
}

void setEventTime(EventQueue& queue, int ball, double time) {
    const int where = queue.where[ball];
    if (where >= 0) {
        removeFromBucket(queue, ball, where);
    } else if (where != notKept) {
        removeFromHeap(queue, -2 - where);
    }
    queue.where[ball] = notKept;
    // A time that is not a number also fails this comparison and is not kept.
    if (!(time <= queue.end)) {
        return;
    }
    queue.time[ball] = time;
    const int bucket = bucketOf(queue, time);
    // Buckets at or before current are no longer walked, so their balls must go to the heap to be
    // found.
    if (bucket <= queue.current) {
        pushHeap(queue, ball);
        return;
    }
    const int first = queue.first[bucket];
    queue.previous[ball] = -1;
    queue.next[ball] = first;
    if (first >= 0) {
        queue.previous[first] = ball;
    } else {
        queue.occupied[bucket / 64] |= std::uint64_t{1} << (bucket % 64);
    }
    queue.first[bucket] = ball;
    queue.where[ball] = bucket;
}

QueueEntry firstEvent(EventQueue& queue) {
    while (queue.heapSize == 0) {
        // On to the next bucket that holds a ball, its list into the heap.
        int bucket = queue.current + 1;
        int word = bucket / 64;
        const int words = queue.buckets / 64;
        if (bucket >= queue.buckets) {
            return {std::numeric_limits<double>::infinity(), -1};
        }
        // Masks off the bits below bucket in its word, so the search starts at current + 1.
        std::uint64_t bits = queue.occupied[word] & (~std::uint64_t{0} << (bucket % 64));
        while (bits == 0) {
            if (++word == words) {
                // No bucket is left: current is parked at the last, so later calls return at once
                // through the check above.
                queue.current = queue.buckets - 1;
                return {std::numeric_limits<double>::infinity(), -1};
            }
            bits = queue.occupied[word];
        }
        bucket = word * 64 + std::countr_zero(bits);
        queue.current = bucket;
        // The bit is cleared before the list moves, since its balls now live in the heap; times
        // later set into this bucket also go to the heap, as it is current.
        queue.occupied[word] &= ~(std::uint64_t{1} << (bucket % 64));
        for (int k = queue.first[bucket]; k >= 0;) {
            const int next = queue.next[k];
            pushHeap(queue, k);
            k = next;
        }
        queue.first[bucket] = -1;
    }
    const int ball = queue.heap[0];
    return {queue.time[ball], ball};
}
