#include "physics/exact_engine.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "physics/ball_grid.h"
#include "physics/contact_times.h"
#include "physics/event_queue.h"
#include "physics/held_ball.h"
#include "physics/scene.h"
#include "physics/simulation.h"

namespace {

// What a ball's lastContact holds when its last event was no contact, or a surface.
constexpr std::int32_t noContact = -1;
constexpr std::int32_t surfaceContact(int surface) {
    return -2 - surface;
}

// The engine's state lives in zero-initialised storage, untouched until the engine first runs:
// its records have no member initializers (resetEngine gives them their values).

// The engine's copy of a ball: where it was at its own time t, and how fast it moves.
struct Ball {
    Coords p;
    Coords v;
    double t;
    /// Velocity changes so far: stamps the predictions other balls make against this one.
    std::uint32_t changes;
    /// Its anchor's cell list, or -1 while the engine does not track it.
    std::int32_t slot;
};

// Room in a neighbour list: about twice the most that balls apart can have within
// neighbourDistance. A ball with more (overlapping balls) is marked full and looks through the
// grid instead.
constexpr int listCapacity = 31;

// A ball's neighbours: every tracked ball whose anchor lies within neighbourDistance of its own,
// unless full is set. Lists are kept in step: a ball that moves its anchor leaves its old
// neighbours' lists and joins its new ones'.
struct Neighbours {
    std::int32_t count;
    std::int32_t ball[listCapacity];
};

// A ball's next events, all as times of the current call.
struct Plan {
    /// Its earliest predicted contact, and the next with another partner: when the first goes
    /// stale, the second still bounds every contact with a ball that has not changed since.
    double pairTime;
    double secondTime;
    double surfaceTime;
    /// When the centre leaves the sphere of anchorRadius around its anchor.
    double exitTime;
    /// -1: none. second may also be unknownSecond (with secondTime = pairTime): a scan would
    /// have to find it.
    std::int32_t partner;
    std::int32_t second;
    /// The partners' velocity changes when the predictions were made.
    std::uint32_t partnerChanges;
    std::uint32_t secondChanges;
    /// The partner of its last event, or surfaceContact(s): excluded from its predictions until
    /// its next event, since after an answer they part and straight lines cannot meet again.
    std::int32_t lastContact;
    std::int8_t surface;
    /// Its neighbour list overflowed: it looks through the grid until it is anchored again.
    bool full;
    std::uint16_t near; // the surfaces within reach of its anchor
};

constexpr std::int32_t unknownSecond = -2;

// Rows of cells whose near surfaces are kept once computed: from below the floor to some 31,000
// above it. notComputed marks a cell not looked at yet: no cell can be near every surface.
constexpr int tableRowLow = -8;
constexpr int tableRows = 1024;
constexpr std::uint16_t notComputed = 0xffff;

struct EngineState {
    Ball balls[maxBalls];
    Plan plans[maxBalls];
    alignas(64) Neighbours neighbours[maxBalls];
    Coords anchors[maxBalls];
    /// Each cell's anchored balls as a list: its first, then each ball's next and previous.
    std::int32_t cellHead[gridSlots];
    std::int32_t nextInCell[maxBalls];
    std::int32_t prevInCell[maxBalls];
    /// Bit x of a line's word is set while cell x of that line holds a ball: a look through the
    /// grid skips the empty cells of a line at once.
    std::uint32_t lineOccupied[gridLayers * gridColumns];
    EventQueue queue;
    /// Taken in as new by this call: it lists its neighbours itself, so others leave its list
    /// alone.
    std::uint8_t changed[maxBalls];
    std::uint16_t nearTable[tableRows][gridColumns][gridColumns];
    /// The planes' backstops, made from planes when the engine is reset.
    BoundaryPlane backstops[planeCount];
    BoundaryPlane planesSeen[planeCount];
    Pillar pillarsSeen[pillarCount];
    /// Balls the state covers: ballCount as the last call left it.
    int tracked;
    /// The time the last call covered: its times less this are the next call's.
    double lastEnd;
    bool ready;
};

EngineState engine;

struct CallCount {
    int taken = 0;
    int contacts = 0;
    int surfaceHits = 0;
    /// Nothing frees a burst slot during a call: once one finds none, the rest need not look.
    bool burstsFull = false;
};

// Asks for the cache line at address ahead of its use (a hint: nothing where the compiler has no
// such builtin).
inline void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// x - x is 0 for every finite x and not a number otherwise.
bool finite(const Coords& c) {
    return ((c.x - c.x) + (c.y - c.y)) + (c.z - c.z) == 0.0;
}

Coords coords(const Vector3& v) {
    return {v.x_, v.y_, v.z_};
}

Vector3 vector(const Coords& c) {
    return Vector3(c.x, c.y, c.z);
}

void burst(const Coords& at, CallCount& count) {
    if (!count.burstsFull) {
        count.burstsFull = !spawnBurst(vector(at));
    }
}

Coords positionAt(const Ball& ball, double time) {
    const double dt = time - ball.t;
    return {ball.p.x + ball.v.x * dt, ball.p.y + ball.v.y * dt, ball.p.z + ball.v.z * dt};
}

void moveTo(Ball& ball, double time) {
    ball.p = positionAt(ball, time);
    ball.t = time;
}

bool sameVector(const Vector3& a, const Vector3& b) {
    return a.x_ == b.x_ && a.y_ == b.y_ && a.z_ == b.z_ && a.status_ == b.status_;
}

bool sameSurfaces() {
    for (int s = 0; s < planeCount; ++s) {
        if (!sameVector(planes[s].point, engine.planesSeen[s].point) ||
            !sameVector(planes[s].normal, engine.planesSeen[s].normal)) {
            return false;
        }
    }
    for (int s = 0; s < pillarCount; ++s) {
        if (!sameVector(pillars[s].point, engine.pillarsSeen[s].point) ||
            !sameVector(pillars[s].direction, engine.pillarsSeen[s].direction) ||
            !(pillars[s].radius == engine.pillarsSeen[s].radius)) {
            return false;
        }
    }
    return true;
}

std::uint16_t nearSurfaces(const Cell& cell) {
    const int row = cell.row - tableRowLow;
    if (row >= 0 && row < tableRows) {
        std::uint16_t& near = engine.nearTable[row][cell.z][cell.x];
        if (near == notComputed) {
            near = surfacesNear(cell);
        }
        return near;
    }
    return surfacesNear(cell);
}

// Forgets every ball: the next call takes them all as new.
void resetEngine() {
    for (std::int32_t& head : engine.cellHead) {
        head = -1;
    }
    for (std::uint32_t& line : engine.lineOccupied) {
        line = 0;
    }
    for (int k = 0; k < maxBalls; ++k) {
        engine.balls[k].slot = -1;
        Plan& plan = engine.plans[k];
        plan.pairTime = never;
        plan.secondTime = never;
        plan.surfaceTime = never;
        plan.exitTime = never;
        plan.partner = -1;
        plan.second = -1;
        plan.lastContact = noContact;
        plan.full = false;
        engine.neighbours[k].count = 0;
        engine.nextInCell[k] = -1;
        engine.prevInCell[k] = -1;
        engine.changed[k] = 0;
    }
    startQueue(engine.queue, maxBalls, 0.0);
    for (int s = 0; s < planeCount; ++s) {
        engine.planesSeen[s] = planes[s];
        engine.backstops[s] = backstopOf(planes[s]);
    }
    for (int s = 0; s < pillarCount; ++s) {
        engine.pillarsSeen[s] = pillars[s];
    }
    for (auto& row : engine.nearTable) {
        for (auto& line : row) {
            for (std::uint16_t& near : line) {
                near = notComputed;
            }
        }
    }
    engine.tracked = 0;
    engine.lastEnd = 0.0;
    engine.ready = true;
}

// Ball k into the list of its anchor's cell.
// The surfaces of mask (those near the anchor's cell) that pass within anchorRadius + 1 of the
// anchor itself: the only ones the ball can reach before it is anchored again.
std::uint16_t nearAnchor(std::uint16_t mask, const Coords& anchor) {
    constexpr double reach = anchorRadius + 1.0;
    std::uint16_t near = 0;
    for (std::uint32_t bits = mask; bits != 0; bits &= bits - 1) {
        const int s = std::countr_zero(bits);
        double gap = 0.0;
        if (s < planeCount || s >= firstBackstop) {
            const BoundaryPlane& plane =
                s < planeCount ? planes[s] : engine.backstops[s - firstBackstop];
            gap = std::fabs(dot(coords(plane.normal), anchor - coords(plane.point)));
        } else {
            const Pillar& pillar = pillars[s - planeCount];
            const Coords axis = coords(pillar.direction);
            const Coords w = anchor - coords(pillar.point);
            const double along = dot(w, axis);
            const Coords off{w.x - axis.x * along, w.y - axis.y * along, w.z - axis.z * along};
            gap = std::fabs(std::sqrt(dot(off, off)) - pillar.radius);
        }
        // Not "greater than": a gap that is not a number keeps the surface.
        if (!(gap > reach)) {
            near |= static_cast<std::uint16_t>(1u << s);
        }
    }
    return near;
}

void link(int k) {
    const Cell cell = cellOf(engine.anchors[k]);
    const int slot = cellSlot(cell);
    engine.plans[k].near = nearAnchor(nearSurfaces(cell), engine.anchors[k]);
    const int first = engine.cellHead[slot];
    engine.prevInCell[k] = -1;
    engine.nextInCell[k] = first;
    if (first >= 0) {
        engine.prevInCell[first] = k;
    } else {
        engine.lineOccupied[slot / gridColumns] |= 1u << (slot % gridColumns);
    }
    engine.cellHead[slot] = k;
    engine.balls[k].slot = slot;
}

void unlink(int k) {
    Ball& ball = engine.balls[k];
    if (ball.slot < 0) {
        return;
    }
    const int prev = engine.prevInCell[k];
    const int next = engine.nextInCell[k];
    if (prev >= 0) {
        engine.nextInCell[prev] = next;
    } else {
        engine.cellHead[ball.slot] = next;
        if (next < 0) {
            engine.lineOccupied[ball.slot / gridColumns] &= ~(1u << (ball.slot % gridColumns));
        }
    }
    if (next >= 0) {
        engine.prevInCell[next] = prev;
    }
    ball.slot = -1;
}

// The first cell of each line in reach of cell, with the mask of the line's cells in reach:
// calls visit(line, mask) for cellReach either way along every axis.
template <typename Visit> void forEachLineAround(const Cell& cell, Visit visit);

// Ball k out of ball i's list, if there.
void removeNeighbour(int i, int k) {
    Neighbours& list = engine.neighbours[i];
    for (int n = 0; n < list.count; ++n) {
        if (list.ball[n] == k) {
            list.ball[n] = list.ball[list.count - 1];
            --list.count;
            return;
        }
    }
}

// Ball k into ball i's list; a full list marks i full instead.
void addNeighbour(int i, int k) {
    Neighbours& list = engine.neighbours[i];
    if (list.count < listCapacity) {
        list.ball[list.count++] = k;
    } else {
        engine.plans[i].full = true;
    }
}

// Calls visit(k) for every ball k anchored in the cells in reach of cell (i's own among them).
template <typename Visit> void forEachAnchoredAround(const Cell& cell, Visit visit) {
    forEachLineAround(cell, [&](int line, std::uint32_t mask) {
        for (std::uint32_t occupied = engine.lineOccupied[line] & mask; occupied != 0;
             occupied &= occupied - 1) {
            for (int k = engine.cellHead[line * gridColumns + std::countr_zero(occupied)]; k >= 0;
                 k = engine.nextInCell[k]) {
                visit(k);
            }
        }
    });
}

// Whether anchors a and b are neighbours: |a - b| < neighbourDistance.
bool neighbouring(const Coords& a, const Coords& b) {
    const Coords d = a - b;
    return dot(d, d) < neighbourDistance * neighbourDistance;
}

// Ball k leaves the lists of its neighbours and the grid, its own list emptied.
void leaveNeighbours(int k) {
    if (engine.balls[k].slot < 0) {
        return;
    }
    Neighbours& list = engine.neighbours[k];
    if (engine.plans[k].full) {
        // Its list does not name them all: every ball that may list it is in reach of its cell.
        forEachAnchoredAround(cellOf(engine.anchors[k]), [&](int other) {
            if (other != k) {
                removeNeighbour(other, k);
            }
        });
    } else {
        for (int n = 0; n < list.count; ++n) {
            removeNeighbour(list.ball[n], k);
        }
    }
    list.count = 0;
    engine.plans[k].full = false;
    unlink(k);
}

// Ball k, anchored where it is linked, lists its neighbours and joins their lists (all but those
// of balls taken in as new by this call, which list themselves). Calls fresh(other) for each.
template <typename Fresh> void joinNeighbours(int k, Fresh fresh) {
    const Coords anchor = engine.anchors[k];
    forEachAnchoredAround(cellOf(anchor), [&](int other) {
        if (other == k || !neighbouring(anchor, engine.anchors[other])) {
            return;
        }
        addNeighbour(k, other);
        if (engine.changed[other] == 0) {
            addNeighbour(other, k);
        }
        fresh(other);
    });
}

// Ball k leaves the engine: its neighbours' lists, the grid and the queue; predictions made
// against it go stale.
void dropBall(int k) {
    leaveNeighbours(k);
    setEventTime(engine.queue, k, never);
    ++engine.balls[k].changes;
    engine.plans[k].lastContact = noContact;
}

bool justMet(int i, int k) {
    return engine.plans[i].lastContact == k && engine.plans[k].lastContact == i;
}

// The two earliest contacts a scan has found, with their partners' stamps.
struct Best {
    double firstTime = never;
    double secondTime = never;
    std::int32_t first = -1;
    std::int32_t second = -1;
    std::uint32_t firstChanges = 0;
    std::uint32_t secondChanges = 0;
};

void offer(Best& best, double at, int k, std::uint32_t changes) {
    if (at < best.firstTime) {
        best.secondTime = best.firstTime;
        best.second = best.first;
        best.secondChanges = best.firstChanges;
        best.firstTime = at;
        best.first = k;
        best.firstChanges = changes;
    } else {
        best.secondTime = at;
        best.second = k;
        best.secondChanges = changes;
    }
}

// Ball k as a partner of ball i (at pi, moving at vi, at time now): its contact, kept in best
// when earlier than its second. The inner loop of the engine: the sums are pairContactTime's,
// written out on the components.
inline void offerPartner(int i, const Coords& pi, const Coords& vi, double speed2, int k,
                         double now, Best& best) {
    const Ball& other = engine.balls[k];
    const double dt = now - other.t;
    const double dx = (other.p.x + other.v.x * dt) - pi.x;
    const double dy = (other.p.y + other.v.y * dt) - pi.y;
    const double dz = (other.p.z + other.v.z * dt) - pi.z;
    const double ex = other.v.x - vi.x;
    const double ey = other.v.y - vi.y;
    const double ez = other.v.z - vi.z;
    const double b = (dx * ex + dy * ey) + dz * ez;
    if (!(b < 0.0)) {
        return;
    }
    const double t =
        approachingPairTime(b, (dx * dx + dy * dy) + dz * dz, (ex * ex + ey * ey) + ez * ez,
                            speed2 + dot(other.v, other.v));
    if (t == never) {
        return;
    }
    const double at = now + t;
    if (at < best.secondTime && !justMet(i, k)) {
        offer(best, at, k, other.changes);
    }
}

int clampColumn(int x) {
    return x < 0 ? 0 : (x > gridColumns - 1 ? gridColumns - 1 : x);
}

int clampRow(int row) {
    return row < -rowLimit ? -rowLimit : (row > rowLimit ? rowLimit : row);
}

template <typename Visit> void forEachLineAround(const Cell& cell, Visit visit) {
    const int xLow = clampColumn(cell.x - cellReach);
    const int xHigh = clampColumn(cell.x + cellReach);
    const int zLow = clampColumn(cell.z - cellReach);
    const int zHigh = clampColumn(cell.z + cellReach);
    const int rowLow = clampRow(cell.row - cellReach);
    const int rowHigh = clampRow(cell.row + cellReach);
    // Bits xLow .. xHigh (unsigned arithmetic wraps as intended when xHigh is 31).
    const std::uint32_t window = (2u << xHigh) - (1u << xLow);
    for (int row = rowLow; row <= rowHigh; ++row) {
        for (int z = zLow; z <= zHigh; ++z) {
            visit(cellLine(row, z), window);
        }
    }
}

// The earliest contacts of ball i at time now with its neighbours, kept in best when earlier
// than its second.
void scanNeighbours(int i, double now, Best& best) {
    const Ball& ball = engine.balls[i];
    const Coords pi = positionAt(ball, now);
    const double speed2 = dot(ball.v, ball.v);
    if (engine.plans[i].full) {
        const Coords anchor = engine.anchors[i];
        forEachAnchoredAround(cellOf(anchor), [&](int k) {
            if (k != i && neighbouring(anchor, engine.anchors[k])) {
                offerPartner(i, pi, ball.v, speed2, k, now, best);
            }
        });
        return;
    }
    const Neighbours& list = engine.neighbours[i];
    // Every record asked for at once: in a large scene they lie beyond the nearer caches, and
    // one by one the scan would wait for each in turn.
    for (int n = 0; n < list.count; ++n) {
        prefetch(&engine.balls[list.ball[n]]);
    }
    for (int n = 0; n < list.count; ++n) {
        offerPartner(i, pi, ball.v, speed2, list.ball[n], now, best);
    }
}

Best keptPairs(const Plan& plan) {
    Best best;
    best.firstTime = plan.pairTime;
    best.first = plan.partner;
    best.firstChanges = plan.partnerChanges;
    best.secondTime = plan.secondTime;
    best.second = plan.second;
    best.secondChanges = plan.secondChanges;
    return best;
}

void keepPairs(Plan& plan, const Best& best) {
    plan.pairTime = best.firstTime;
    plan.partner = best.first;
    plan.partnerChanges = best.firstChanges;
    plan.secondTime = best.secondTime;
    plan.second = best.second;
    plan.secondChanges = best.secondChanges;
}

void planPairs(int i, double now) {
    Best best;
    scanNeighbours(i, now, best);
    keepPairs(engine.plans[i], best);
}

bool stillValid(int partner, std::uint32_t changes) {
    return partner >= 0 && engine.balls[partner].slot >= 0 &&
           engine.balls[partner].changes == changes;
}

// The first pair prediction has gone stale: the second takes its place when it still holds
// (the one after it is then unknown), else a scan finds them again.
void replaceStalePair(int i, double now) {
    Plan& plan = engine.plans[i];
    if (plan.second == -1) {
        plan.pairTime = never;
        plan.partner = -1;
        plan.secondTime = never;
    } else if (plan.second >= 0 && stillValid(plan.second, plan.secondChanges)) {
        plan.pairTime = plan.secondTime;
        plan.partner = plan.second;
        plan.partnerChanges = plan.secondChanges;
        plan.second = unknownSecond;
        plan.secondTime = plan.pairTime;
    } else {
        planPairs(i, now);
    }
}

void planSurface(int i, double now) {
    const Ball& ball = engine.balls[i];
    Plan& plan = engine.plans[i];
    plan.surfaceTime = never;
    plan.surface = -1;
    if (plan.near == 0) {
        return;
    }
    const Coords p = positionAt(ball, now);
    for (std::uint32_t bits = plan.near; bits != 0; bits &= bits - 1) {
        const int s = std::countr_zero(bits);
        if (plan.lastContact == surfaceContact(s)) {
            continue;
        }
        const double t = s < planeCount ? planeContactTime(planes[s], p, ball.v)
                         : s < firstBackstop
                             ? pillarContactTime(pillars[s - planeCount], p, ball.v)
                             : planeContactTime(engine.backstops[s - firstBackstop], p, ball.v);
        if (t == never) {
            continue;
        }
        const double at = now + t;
        if (at < plan.surfaceTime) {
            plan.surfaceTime = at;
            plan.surface = static_cast<std::int8_t>(s);
        }
    }
}

// When the centre, moving from where it is at now, leaves the sphere of anchorRadius around its
// anchor: the later root of |w + t v| = anchorRadius with w its offset from the anchor, written
// so that nothing cancels. Now when rounding has put it on the sphere already; never at rest.
double exitTime(int i, double now) {
    const Ball& ball = engine.balls[i];
    const Coords w = positionAt(ball, now) - engine.anchors[i];
    const double a = dot(ball.v, ball.v);
    const double b = dot(w, ball.v);
    const double c = dot(w, w) - anchorRadius * anchorRadius;
    if (!(a > 0.0)) {
        return never;
    }
    if (!(c < 0.0)) {
        return now;
    }
    const double root = std::sqrt(b * b - a * c);
    const double t = b > 0.0 ? -c / (b + root) : (root - b) / a;
    const double at = now + t;
    return at < never ? at : never;
}

double nextTime(const Plan& plan) {
    const double first = plan.exitTime < plan.surfaceTime ? plan.exitTime : plan.surfaceTime;
    return plan.pairTime < first ? plan.pairTime : first;
}

// Everything about ball i again, after its velocity changed at now.
void replan(int i, double now) {
    if (!finite(positionAt(engine.balls[i], now)) || !finite(engine.balls[i].v)) {
        dropBall(i);
        return;
    }
    planPairs(i, now);
    planSurface(i, now);
    engine.plans[i].exitTime = exitTime(i, now);
    setEventTime(engine.queue, i, nextTime(engine.plans[i]));
}

bool listed(const std::int32_t* balls, int count, int k) {
    for (int n = 0; n < count; ++n) {
        if (balls[n] == k) {
            return true;
        }
    }
    return false;
}

// The centre has reached the sphere around its anchor: it is anchored where it is now and lists
// its neighbours again. Its course has not changed, so its predictions stand; only balls that
// were not its neighbours before are new partners.
void takeExit(int i, double now) {
    Plan& plan = engine.plans[i];
    const Coords anchor = positionAt(engine.balls[i], now);
    if (!finite(anchor)) {
        dropBall(i);
        return;
    }
    std::int32_t before[listCapacity];
    const bool known = !plan.full;
    const int beforeCount = engine.neighbours[i].count;
    for (int n = 0; n < beforeCount; ++n) {
        before[n] = engine.neighbours[i].ball[n];
    }
    leaveNeighbours(i);
    engine.anchors[i] = anchor;
    link(i);
    Best best = keptPairs(plan);
    const Ball& ball = engine.balls[i];
    const double speed2 = dot(ball.v, ball.v);
    joinNeighbours(i, [&](int other) {
        if (known && !listed(before, beforeCount, other)) {
            offerPartner(i, anchor, ball.v, speed2, other, now, best);
        }
    });
    if (known) {
        // (An unknown second stands at the first's time, so that nothing later takes its place.)
        keepPairs(plan, best);
    } else {
        planPairs(i, now);
    }
    planSurface(i, now);
    plan.exitTime = exitTime(i, now);
    setEventTime(engine.queue, i, nextTime(plan));
}

void takeSurface(int i, double now, CallCount& count) {
    Ball& ball = engine.balls[i];
    Plan& plan = engine.plans[i];
    const int s = plan.surface;
    moveTo(ball, now);
    const Coords n = s < planeCount      ? coords(planes[s].normal)
                     : s < firstBackstop ? pillarRadial(pillars[s - planeCount], ball.p)
                                         : coords(engine.backstops[s - firstBackstop].normal);
    const double normalSpeed = dot(ball.v, n);
    plan.lastContact = surfaceContact(s);
    if (!(normalSpeed < 0.0)) {
        // Rounding: nothing to turn back. The surface stays out of its predictions until the
        // ball's next event, so it is not found here again.
        planSurface(i, now);
        setEventTime(engine.queue, i, nextTime(plan));
        return;
    }
    // The mirror image in the surface: v - 2 (v . n) n. Against a plane whose normal is an axis
    // this only changes the sign of one component, so the speed stays exactly the same.
    const double twice = 2.0 * normalSpeed;
    ball.v = {ball.v.x - n.x * twice, ball.v.y - n.y * twice, ball.v.z - n.z * twice};
    ++ball.changes;
    ballVelocities[i] = vector(ball.v);
    ++count.surfaceHits;
    burst(ball.p, count);
    replan(i, now);
}

void takePair(int i, double now, CallCount& count) {
    Plan& plan = engine.plans[i];
    const int j = plan.partner;
    Ball& a = engine.balls[i];
    if (!stillValid(j, plan.partnerChanges)) {
        // The partner has changed its course since.
        replaceStalePair(i, now);
        setEventTime(engine.queue, i, nextTime(plan));
        return;
    }
    Ball& b = engine.balls[j];
    moveTo(a, now);
    moveTo(b, now);
    const Coords dp = b.p - a.p;
    const Coords rel = b.v - a.v;
    const double closing = dot(dp, rel);
    const double distance = std::sqrt(dot(dp, dp));
    plan.lastContact = j;
    engine.plans[j].lastContact = i;
    if (!(closing < 0.0 && distance > 0.0)) {
        // Rounding: they no longer approach. They part from here, so the pair stays out of both
        // predictions until either has another event.
        planPairs(i, now);
        setEventTime(engine.queue, i, nextTime(plan));
        return;
    }
    // Equal masses, elastic: the parts of the velocities along the line of centres are
    // exchanged, i.e. each changes by the relative velocity's part along it.
    const Coords n{dp.x / distance, dp.y / distance, dp.z / distance};
    const double along = closing / distance;
    a.v = {a.v.x + n.x * along, a.v.y + n.y * along, a.v.z + n.z * along};
    b.v = {b.v.x - n.x * along, b.v.y - n.y * along, b.v.z - n.z * along};
    ++a.changes;
    ++b.changes;
    ballVelocities[i] = vector(a.v);
    ballVelocities[j] = vector(b.v);
    ++count.contacts;
    burst(i < j ? a.p : b.p, count);
    if (soundEnabled != 0 && contactSound != nullptr) {
        contactSound(-along);
    }
    replan(i, now);
    replan(j, now);
}

// v + kick as Vector3's operator+ adds them: the same bits the classic step gets.
void addKick(Vector3& v, const Vector3& kick) {
    if (v.isValid() && kick.isValid()) {
        v = Vector3(v.x_ + kick.x_, v.y_ + kick.y_, v.z_ + kick.z_);
    } else {
        v = Vector3();
    }
}

// Takes in what others wrote since the last call, then adds the call's gravity. A ball whose
// values differ from the engine's copy (or that it did not track) is new, with its own count
// moved on so that predictions made against it go stale; balls past ballCount are dropped.
void takeOutsideChangesAndGravity(int balls, double step) {
    if (!engine.ready || !sameSurfaces()) {
        resetEngine();
    }
    for (int k = balls; k < engine.tracked; ++k) {
        dropBall(k);
    }
    engine.tracked = balls;
    // As the classic step adds it: gravity * timeStep, then to each velocity.
    const Vector3 kick = gravity * step;
    for (int k = 0; k < balls; ++k) {
        Ball& ball = engine.balls[k];
        Plan& plan = engine.plans[k];
        const Vector3& p = ballPositions[k];
        Vector3& v = ballVelocities[k];
        // A held ball gets no gravity, which breaks what every other ball's predictions against
        // it assume: it is new on every call.
        const bool held = k == heldBall;
        if (held || !(ball.slot >= 0 && p.x_ == ball.p.x && p.y_ == ball.p.y && p.z_ == ball.p.z &&
                      v.x_ == ball.v.x && v.y_ == ball.v.y && v.z_ == ball.v.z)) {
            leaveNeighbours(k);
            ball.p = coords(p);
            ball.t = 0.0;
            ++ball.changes;
            plan.lastContact = noContact;
            plan.pairTime = never;
            plan.partner = -1;
            plan.secondTime = never;
            plan.second = -1;
            engine.changed[k] = 1;
            if (finite(ball.p)) {
                engine.anchors[k] = ball.p;
                link(k);
            }
        }
        if (!held) {
            addKick(v, kick);
        }
        if (ball.slot < 0) {
            continue;
        }
        ball.v = coords(v);
        if (!finite(ball.v)) {
            leaveNeighbours(k);
            ++ball.changes;
            continue;
        }
        // Gravity has changed its course against every surface.
        if (plan.lastContact < noContact) {
            plan.lastContact = noContact;
        }
    }
}

// Every prediction that the call's gravity changes (and every one for new balls, which list
// their neighbours first), and the queue in order.
void planCall(int balls, const Vector3& kick, double end) {
    EventQueue& queue = engine.queue;
    startQueue(queue, balls, end);
    // Without gravity a ball leaves its anchor's sphere when it would have.
    const bool pulled = kick.x_ != 0.0 || kick.y_ != 0.0 || kick.z_ != 0.0;
    for (int k = 0; k < balls; ++k) {
        if (engine.balls[k].slot < 0) {
            continue;
        }
        Plan& plan = engine.plans[k];
        if (engine.changed[k] != 0) {
            plan.full = false;
            engine.neighbours[k].count = 0;
            joinNeighbours(k, [](int) {});
            planPairs(k, 0.0);
            plan.exitTime = exitTime(k, 0.0);
        } else if (pulled) {
            plan.exitTime = exitTime(k, 0.0);
        } else {
            plan.exitTime = plan.exitTime - engine.lastEnd;
        }
        if (plan.near != 0) {
            planSurface(k, 0.0);
        } else {
            plan.surfaceTime = never;
        }
        setEventTime(queue, k, nextTime(plan));
    }
    for (int k = 0; k < balls; ++k) {
        engine.changed[k] = 0;
    }
}

// Every ball to the call's end, written where the drawing reads it (a ball that has not moved
// keeps its vector as it was); the predictions still ahead move to the next call's times.
void finishCall(int balls, double end) {
    for (int k = 0; k < balls; ++k) {
        Ball& ball = engine.balls[k];
        if (ball.slot < 0) {
            continue;
        }
        if (ball.t != end) {
            moveTo(ball, end);
        }
        if (!finite(ball.p)) {
            dropBall(k);
            continue;
        }
        ball.t = 0.0;
        engine.plans[k].pairTime -= end;
        engine.plans[k].secondTime -= end;
        Vector3& written = ballPositions[k];
        if (!(written.x_ == ball.p.x && written.y_ == ball.p.y && written.z_ == ball.p.z)) {
            written = vector(ball.p);
        }
    }
}

} // namespace

long long exactCallBudget(int balls, double step) {
    const long long count = balls > 0 ? balls : 0;
    return step <= 10.0 ? 200000 + 2000 * count : 20000 + 100 * count;
}

long long exactEngineBytesPerBall() {
    return static_cast<long long>(sizeof(EngineState) / maxBalls);
}

void advanceExact() {
    if (followBall == 0) {
        sceneAngle = sceneAngle + 0.1f;
        // Back to 0, not reduced by 360: exactly 360 stays.
        if (sceneAngle > 360.0f) {
            sceneAngle = 0.0f;
        }
    }

    const double step = timeStep;
    const int balls = ballCount < 0 ? 0 : (ballCount > maxBalls ? maxBalls : ballCount);
    takeOutsideChangesAndGravity(balls, step);
    planCall(balls, gravity * step, step);

    CallCount count;
    bool capped = false;
    double end = 0.0;
    if (step > zeroTolerance) {
        end = step;
        const long long budget = exactCallBudget(balls, step);
        long long taken = 0;
        double now = 0.0;
        EventQueue& queue = engine.queue;
        for (QueueEntry first = firstEvent(queue); first.time <= step; first = firstEvent(queue)) {
            if (taken == budget) {
                capped = true;
                end = now;
                break;
            }
            ++taken;
            now = first.time;
            const Plan& plan = engine.plans[first.ball];
            if (plan.exitTime == now) {
                takeExit(first.ball, now);
            } else if (plan.surfaceTime == now) {
                takeSurface(first.ball, now, count);
            } else {
                takePair(first.ball, now, count);
            }
        }
        count.taken = static_cast<int>(taken);
    }
    finishCall(balls, end);
    engine.lastEnd = end;

    lastStepPasses = count.taken;
    lastStepContacts = count.contacts;
    lastStepSurfaceHits = count.surfaceHits;
    lastStepEvents = count.contacts + count.surfaceHits;
    lastStepCapped = capped;
}
