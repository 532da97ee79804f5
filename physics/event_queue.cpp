#include "physics/event_queue.h"

#include <limits>

namespace {

bool before(const QueueEntry& a, const QueueEntry& b) {
    return a.time < b.time || (a.time == b.time && a.ball < b.ball);
}

// The earliest of node n's four children.
QueueEntry earliestChild(const EventQueue& queue, int n) {
    const QueueEntry* child = &queue.node[4 * n + 1 + queueNodeShift];
    const QueueEntry& a = before(child[1], child[0]) ? child[1] : child[0];
    const QueueEntry& b = before(child[3], child[2]) ? child[3] : child[2];
    return before(b, a) ? b : a;
}

} // namespace

void sizeQueue(EventQueue& queue, int balls) {
    int leaves = 1;
    while (leaves < balls) {
        leaves *= 4;
    }
    queue.leaves = leaves;
    queue.inner = (leaves - 1) / 3;
}

void resetQueue(EventQueue& queue, int balls) {
    sizeQueue(queue, balls);
    for (int k = 0; k < queue.leaves; ++k) {
        writeEventTime(queue, k, std::numeric_limits<double>::infinity());
    }
    rebuildQueue(queue);
}

void setEventTime(EventQueue& queue, int ball, double time) {
    int n = queue.inner + ball;
    queue.node[n + queueNodeShift] = {time, ball};
    while (n > 0) {
        n = (n - 1) / 4;
        const QueueEntry winner = earliestChild(queue, n);
        QueueEntry& here = queue.node[n + queueNodeShift];
        // Another ball still first here, with its time unchanged: nothing above changes.
        if (winner.ball == here.ball && winner.ball != ball) {
            return;
        }
        here = winner;
    }
}

void rebuildQueue(EventQueue& queue) {
    for (int n = queue.inner - 1; n >= 0; --n) {
        queue.node[n + queueNodeShift] = earliestChild(queue, n);
    }
}
