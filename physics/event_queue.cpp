#include "physics/event_queue.h"

#include <limits>

namespace {

std::int32_t earlier(const EventQueue& queue, std::int32_t a, std::int32_t b) {
    const double ta = queue.time[a];
    const double tb = queue.time[b];
    return ta < tb || (ta == tb && a < b) ? a : b;
}

} // namespace

void resetQueue(EventQueue& queue, int balls) {
    int leaves = 1;
    while (leaves < balls) {
        leaves *= 2;
    }
    queue.leaves = leaves;
    for (int k = 0; k < leaves; ++k) {
        queue.time[k] = std::numeric_limits<double>::infinity();
    }
    rebuildQueue(queue);
}

void setEventTime(EventQueue& queue, int ball, double time) {
    queue.time[ball] = time;
    for (int node = (queue.leaves + ball) / 2; node >= 1; node /= 2) {
        const std::int32_t winner =
            earlier(queue, queue.winner[2 * node], queue.winner[2 * node + 1]);
        // Another ball still first here, with its time unchanged: nothing above changes.
        if (winner == queue.winner[node] && winner != ball) {
            return;
        }
        queue.winner[node] = winner;
    }
}

void rebuildQueue(EventQueue& queue) {
    const int leaves = queue.leaves;
    for (int k = 0; k < leaves; ++k) {
        queue.winner[leaves + k] = k;
    }
    for (int node = leaves - 1; node >= 1; --node) {
        queue.winner[node] = earlier(queue, queue.winner[2 * node], queue.winner[2 * node + 1]);
    }
}
