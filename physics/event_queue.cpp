#include "physics/event_queue.h"

namespace {

bool before(const QueueEntry& a, const QueueEntry& b) {
    return a.time < b.time || (a.time == b.time && a.ball < b.ball);
}

void put(EventQueue& queue, int at, const QueueEntry& entry) {
    queue.heap[at] = entry;
    queue.place[entry.ball] = at;
}

void siftUp(EventQueue& queue, int at) {
    const QueueEntry entry = queue.heap[at];
    while (at > 0) {
        const int parent = (at - 1) / 2;
        if (!before(entry, queue.heap[parent])) {
            break;
        }
        put(queue, at, queue.heap[parent]);
        at = parent;
    }
    put(queue, at, entry);
}

void siftDown(EventQueue& queue, int at) {
    const QueueEntry entry = queue.heap[at];
    const int size = queue.size;
    for (;;) {
        int child = 2 * at + 1;
        if (child >= size) {
            break;
        }
        if (child + 1 < size && before(queue.heap[child + 1], queue.heap[child])) {
            ++child;
        }
        if (!before(queue.heap[child], entry)) {
            break;
        }
        put(queue, at, queue.heap[child]);
        at = child;
    }
    put(queue, at, entry);
}

} // namespace

void clearQueue(EventQueue& queue) {
    for (std::int32_t& at : queue.place) {
        at = -1;
    }
    queue.size = 0;
}

void setEventTime(EventQueue& queue, int ball, double time) {
    int at = queue.place[ball];
    if (at < 0) {
        at = queue.size++;
        put(queue, at, {time, ball});
        siftUp(queue, at);
        return;
    }
    const double old = queue.heap[at].time;
    queue.heap[at].time = time;
    if (time < old) {
        siftUp(queue, at);
    } else {
        siftDown(queue, at);
    }
}

void removeFromQueue(EventQueue& queue, int ball) {
    const int at = queue.place[ball];
    if (at < 0) {
        return;
    }
    queue.place[ball] = -1;
    const int last = --queue.size;
    if (at == last) {
        return;
    }
    const QueueEntry moved = queue.heap[last];
    put(queue, at, moved);
    siftUp(queue, at);
    siftDown(queue, queue.place[moved.ball]);
}

void reorderQueue(EventQueue& queue) {
    for (int at = queue.size / 2 - 1; at >= 0; --at) {
        siftDown(queue, at);
    }
}
