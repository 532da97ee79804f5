#include "physics/event_queue.h"

#include <limits>

namespace {

const QueueEntry& earlier(const QueueEntry& a, const QueueEntry& b) {
    return a.time < b.time || (a.time == b.time && a.ball < b.ball) ? a : b;
}

} // namespace

void resetQueue(EventQueue& queue, int balls) {
    int leaves = 1;
    while (leaves < balls) {
        leaves *= 2;
    }
    queue.leaves = leaves;
    for (int k = 0; k < leaves; ++k) {
        writeEventTime(queue, k, std::numeric_limits<double>::infinity());
    }
    rebuildQueue(queue);
}

void setEventTime(EventQueue& queue, int ball, double time) {
    int at = queue.leaves + ball;
    queue.node[at] = {time, ball};
    for (at /= 2; at >= 1; at /= 2) {
        const QueueEntry& winner = earlier(queue.node[2 * at], queue.node[2 * at + 1]);
        // Another ball still first here, with its time unchanged: nothing above changes.
        if (winner.ball == queue.node[at].ball && winner.ball != ball) {
            return;
        }
        queue.node[at] = winner;
    }
}

void rebuildQueue(EventQueue& queue) {
    for (int at = queue.leaves - 1; at >= 1; --at) {
        queue.node[at] = earlier(queue.node[2 * at], queue.node[2 * at + 1]);
    }
}
