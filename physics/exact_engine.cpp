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
    /// Its cell's list, or -1 while the engine does not track it.
    std::int32_t slot;
};

// Room in a neighbour list: more than the 5 x 5 x 5 cells around a ball hold when balls are
// apart (about 23 packed as densely as spheres go). A ball with more (overlapping balls) is
// marked full and looks through the grid instead.
constexpr int listCapacity = 31;

// A ball's neighbours: every tracked ball in the cells within cellReach of its own along every
// axis, unless its plan is marked full. The relation is symmetric and lists are kept in step: a
// ball that crosses into a new cell leaves the lists of the balls in the layer of cells that
// falls out of reach and joins those of the layer that comes within it.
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
    /// The earliest of faceTime, when the centre leaves its cell.
    double crossTime;
    /// When the centre reaches the face of its cell it heads for along x, y and z.
    double faceTime[3];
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
    std::int8_t crossAxis; // 0 x, 1 y, 2 z
    std::int8_t crossStep; // +1 or -1
    std::int8_t faceStep[3];
    /// Its neighbour list overflowed: it looks through the grid instead.
    bool full;
    std::uint16_t near; // surfacesNear of its cell
    Cell cell;
};

constexpr std::int32_t unknownSecond = -2;

// Rows of cells whose near surfaces are kept once computed: from below the floor to some 20,000
// above it. notComputed marks a cell not looked at yet: no cell can be near every surface.
constexpr int tableRowLow = -8;
constexpr int tableRows = 1024;
constexpr std::uint16_t notComputed = 0xffff;

struct EngineState {
    Ball balls[maxBalls];
    Plan plans[maxBalls];
    alignas(64) Neighbours neighbours[maxBalls];
    /// Each cell's balls as a list: its first, then each ball's next and previous.
    std::int32_t cellHead[gridSlots];
    std::int32_t nextInCell[maxBalls];
    std::int32_t prevInCell[maxBalls];
    /// Bit x of a line's word is set while cell x of that line (a row and a z) holds a ball, and
    /// bit z of a column's word while cell z of that column (a row and an x) does: a walk through
    /// the grid skips empty cells at once, along x or along z.
    std::uint32_t lineOccupied[gridLayers * gridColumns];
    std::uint32_t columnOccupied[gridLayers * gridColumns];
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
    for (std::uint32_t& column : engine.columnOccupied) {
        column = 0;
    }
    for (int k = 0; k < maxBalls; ++k) {
        engine.balls[k].slot = -1;
        Plan& plan = engine.plans[k];
        plan.pairTime = never;
        plan.secondTime = never;
        plan.surfaceTime = never;
        plan.crossTime = never;
        plan.faceTime[0] = never;
        plan.faceTime[1] = never;
        plan.faceTime[2] = never;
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

// Where the column of cells along z at the cell's row and x is stored (rows modulo gridLayers,
// as for lines).
int cellColumn(int row, int x) {
    return (row & (gridLayers - 1)) * gridColumns + x;
}

void link(int k, const Cell& cell) {
    Plan& plan = engine.plans[k];
    const int slot = cellSlot(cell);
    plan.cell = cell;
    plan.near = nearSurfaces(cell);
    const int first = engine.cellHead[slot];
    engine.prevInCell[k] = -1;
    engine.nextInCell[k] = first;
    if (first >= 0) {
        engine.prevInCell[first] = k;
    } else {
        engine.lineOccupied[slot / gridColumns] |= 1u << cell.x;
        engine.columnOccupied[cellColumn(cell.row, cell.x)] |= 1u << cell.z;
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
            const Cell& cell = engine.plans[k].cell;
            engine.lineOccupied[ball.slot / gridColumns] &= ~(1u << cell.x);
            engine.columnOccupied[cellColumn(cell.row, cell.x)] &= ~(1u << cell.z);
        }
    }
    if (next >= 0) {
        engine.prevInCell[next] = prev;
    }
    ball.slot = -1;
}

int clampColumn(int x) {
    return x < 0 ? 0 : (x > gridColumns - 1 ? gridColumns - 1 : x);
}

int clampRow(int row) {
    return row < -rowLimit ? -rowLimit : (row > rowLimit ? rowLimit : row);
}

// Bits low .. high (unsigned arithmetic wraps as intended when high is 31).
std::uint32_t bitsBetween(int low, int high) {
    return (2u << high) - (1u << low);
}

// Calls visit(k) for every ball k in the cells of the given occupancy word (bit n for cell n
// along x or z), from the slot of cell 0 in steps of stride.
template <typename Visit>
void forEachInWord(std::uint32_t occupied, int slot0, int stride, Visit& visit) {
    for (; occupied != 0; occupied &= occupied - 1) {
        const int slot = slot0 + std::countr_zero(occupied) * stride;
        for (int k = engine.cellHead[slot]; k >= 0; k = engine.nextInCell[k]) {
            visit(k);
        }
    }
}

// Calls visit(k) for every ball k in the cells within cellReach of cell along every axis (the
// balls of cell itself among them).
template <typename Visit> void forEachInReach(const Cell& cell, Visit visit) {
    const std::uint32_t window =
        bitsBetween(clampColumn(cell.x - cellReach), clampColumn(cell.x + cellReach));
    const int zLow = clampColumn(cell.z - cellReach);
    const int zHigh = clampColumn(cell.z + cellReach);
    const int rowHigh = clampRow(cell.row + cellReach);
    for (int row = clampRow(cell.row - cellReach); row <= rowHigh; ++row) {
        for (int z = zLow; z <= zHigh; ++z) {
            const int line = cellLine(row, z);
            forEachInWord(engine.lineOccupied[line] & window, line * gridColumns, 1, visit);
        }
    }
}

// Calls visit(k) for every ball k in the layer of cells at fixed along axis, within cellReach
// of cell along the other two axes. fixed must be a cell that exists along axis.
template <typename Visit> void forEachInLayer(const Cell& cell, int axis, int fixed, Visit visit) {
    const int rowLow = axis == 1 ? fixed : clampRow(cell.row - cellReach);
    const int rowHigh = axis == 1 ? fixed : clampRow(cell.row + cellReach);
    if (axis == 0) {
        // Along z, through the columns at x = fixed.
        const std::uint32_t window =
            bitsBetween(clampColumn(cell.z - cellReach), clampColumn(cell.z + cellReach));
        for (int row = rowLow; row <= rowHigh; ++row) {
            forEachInWord(engine.columnOccupied[cellColumn(row, fixed)] & window,
                          cellLine(row, 0) * gridColumns + fixed, gridColumns, visit);
        }
        return;
    }
    const std::uint32_t window =
        bitsBetween(clampColumn(cell.x - cellReach), clampColumn(cell.x + cellReach));
    const int zLow = axis == 2 ? fixed : clampColumn(cell.z - cellReach);
    const int zHigh = axis == 2 ? fixed : clampColumn(cell.z + cellReach);
    for (int row = rowLow; row <= rowHigh; ++row) {
        for (int z = zLow; z <= zHigh; ++z) {
            const int line = cellLine(row, z);
            forEachInWord(engine.lineOccupied[line] & window, line * gridColumns, 1, visit);
        }
    }
}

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

// Ball k leaves the lists of its neighbours and the grid, its own list emptied.
void leaveNeighbours(int k) {
    if (engine.balls[k].slot < 0) {
        return;
    }
    Neighbours& list = engine.neighbours[k];
    if (engine.plans[k].full) {
        // Its list does not name them all: every ball that may list it is in reach of its cell.
        forEachInReach(engine.plans[k].cell, [&](int other) {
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

// Ball k, linked in its cell, lists its neighbours afresh and joins their lists (all but those of
// balls taken in as new by this call, which list themselves).
void joinNeighbours(int k) {
    engine.plans[k].full = false;
    engine.neighbours[k].count = 0;
    forEachInReach(engine.plans[k].cell, [&](int other) {
        if (other == k) {
            return;
        }
        addNeighbour(k, other);
        if (engine.changed[other] == 0) {
            addNeighbour(other, k);
        }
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

// The earliest contacts of ball i at time now with its neighbours, kept in best when earlier
// than its second.
void scanNeighbours(int i, double now, Best& best) {
    const Ball& ball = engine.balls[i];
    const Coords pi = positionAt(ball, now);
    const double speed2 = dot(ball.v, ball.v);
    if (engine.plans[i].full) {
        forEachInReach(engine.plans[i].cell, [&](int k) {
            if (k != i) {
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

// When the centre, moving from where it was at its own time, reaches the face of its cell it
// heads for along axis. Columns count from the open cell below -300, rows from the floor: the
// faces of column c lie at gridOrigin + (c - 1) cellSize and gridOrigin + c cellSize, those of
// row r one lower. An open cell has no face that way.
void planFace(int i, int axis, double now) {
    const Ball& ball = engine.balls[i];
    Plan& plan = engine.plans[i];
    const double p = axis == 0 ? ball.p.x : (axis == 1 ? ball.p.y : ball.p.z);
    const double v = axis == 0 ? ball.v.x : (axis == 1 ? ball.v.y : ball.v.z);
    const int cell = axis == 0 ? plan.cell.x : (axis == 1 ? plan.cell.row + 1 : plan.cell.z);
    const bool lowOpen = axis == 1 ? plan.cell.row == -rowLimit : cell == 0;
    const bool highOpen = axis == 1 ? plan.cell.row == rowLimit : cell == gridColumns - 1;
    double face = 0.0;
    std::int8_t step = 0;
    if (v > 0.0 && !highOpen) {
        face = gridOrigin + cell * cellSize;
        step = 1;
    } else if (v < 0.0 && !lowOpen) {
        face = gridOrigin + (cell - 1) * cellSize;
        step = -1;
    } else {
        plan.faceTime[axis] = never;
        plan.faceStep[axis] = 0;
        return;
    }
    double t = ball.t + (face - p) / v;
    if (!(t >= now)) {
        // Rounding put the centre on the far side of the face already (or the sum is not a
        // number, which leaves the crossing at now as well).
        t = now;
    }
    plan.faceTime[axis] = t;
    plan.faceStep[axis] = step;
}

// The earliest face becomes the crossing: x before y before z at one time.
void keepEarliestFace(Plan& plan) {
    int axis = 0;
    if (plan.faceTime[1] < plan.faceTime[axis]) {
        axis = 1;
    }
    if (plan.faceTime[2] < plan.faceTime[axis]) {
        axis = 2;
    }
    plan.crossTime = plan.faceTime[axis];
    plan.crossAxis = static_cast<std::int8_t>(axis);
    plan.crossStep = plan.faceStep[axis];
}

// When the centre reaches a face of its cell, from where it was at its own time.
void planCrossing(int i, double now) {
    planFace(i, 0, now);
    planFace(i, 1, now);
    planFace(i, 2, now);
    keepEarliestFace(engine.plans[i]);
}

double nextTime(const Plan& plan) {
    const double first = plan.crossTime < plan.surfaceTime ? plan.crossTime : plan.surfaceTime;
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
    planCrossing(i, now);
    setEventTime(engine.queue, i, nextTime(engine.plans[i]));
}

// The centre reaches the face of its cell: the cell beyond is its own from now on. Its course has
// not changed, so its predictions stand; the balls in the layer of cells that falls out of
// reach leave its list (and it theirs), and those in the layer that comes within reach join it
// as new partners.
void takeCrossing(int i, double now) {
    Plan& plan = engine.plans[i];
    const Coords p = positionAt(engine.balls[i], now);
    if (!finite(p)) {
        dropBall(i);
        return;
    }
    const int axis = plan.crossAxis;
    const int step = plan.crossStep;
    const Cell from = plan.cell;
    Cell to = from;
    int* along = axis == 0 ? &to.x : (axis == 1 ? &to.row : &to.z);
    *along += step;
    const int lost = *along - step * (cellReach + 1);
    const int gained = *along + step * cellReach;
    const int low = axis == 1 ? -rowLimit : 0;
    const int high = axis == 1 ? rowLimit : gridColumns - 1;
    const bool losing = lost >= low && lost <= high;
    const bool gaining = gained >= low && gained <= high;
    unlink(i);
    link(i, to);
    const Ball& ball = engine.balls[i];
    if (!plan.full) {
        if (losing) {
            forEachInLayer(to, axis, lost, [&](int other) {
                removeNeighbour(i, other);
                removeNeighbour(other, i);
            });
        }
        if (gaining) {
            // (An unknown second stands at the first's time, so that nothing later takes its
            // place.)
            Best best = keptPairs(plan);
            const double speed2 = dot(ball.v, ball.v);
            forEachInLayer(to, axis, gained, [&](int other) {
                addNeighbour(i, other);
                addNeighbour(other, i);
                offerPartner(i, p, ball.v, speed2, other, now, best);
            });
            keepPairs(plan, best);
        }
    } else {
        // Its list overflowed: the others' lists change as above, and its own is made afresh.
        if (losing) {
            forEachInLayer(to, axis, lost, [&](int other) { removeNeighbour(other, i); });
        }
        if (gaining) {
            forEachInLayer(to, axis, gained, [&](int other) { addNeighbour(other, i); });
        }
        plan.full = false;
        engine.neighbours[i].count = 0;
        forEachInReach(to, [&](int other) {
            if (other != i) {
                addNeighbour(i, other);
            }
        });
        planPairs(i, now);
    }
    planSurface(i, now);
    // Only the face along the axis crossed has moved on.
    planFace(i, axis, now);
    keepEarliestFace(plan);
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

// Takes in what others wrote since the last call, adds the call's gravity and plans every ball
// again: gravity has changed every ball's way to the faces of its cell and to the surfaces (but
// no pair's relative motion), and the queue holds this call's window. A ball whose values differ
// from the engine's copy (or that it did not track) is new, with its own count moved on so that
// predictions made against it go stale: new balls list their neighbours and are planned once
// all are in their cells. Balls past ballCount are dropped. Whether any ball was new.
bool takeInAndPlan(int balls, double step) {
    if (!engine.ready || !sameSurfaces()) {
        resetEngine();
    }
    for (int k = balls; k < engine.tracked; ++k) {
        dropBall(k);
    }
    engine.tracked = balls;
    EventQueue& queue = engine.queue;
    startQueue(queue, balls, step);
    // As the classic step adds it: gravity * timeStep, then to each velocity.
    const Vector3 kick = gravity * step;
    // Faces along an axis that gravity does not push along are reached as they were.
    const bool redo[3] = {kick.x_ != 0.0, kick.y_ != 0.0, kick.z_ != 0.0};
    bool anyNew = false;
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
            anyNew = true;
            if (finite(ball.p)) {
                link(k, cellOf(ball.p));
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
        if (engine.changed[k] != 0) {
            continue;
        }
        for (int axis = 0; axis < 3; ++axis) {
            if (redo[axis]) {
                planFace(k, axis, 0.0);
            } else {
                plan.faceTime[axis] = plan.faceTime[axis] - engine.lastEnd;
            }
        }
        keepEarliestFace(plan);
        if (plan.near != 0) {
            planSurface(k, 0.0);
        } else {
            plan.surfaceTime = never;
        }
        setEventTime(queue, k, nextTime(plan));
    }
    return anyNew;
}

// The balls taken in as new: each lists its neighbours (all are in their cells by now) and is
// planned.
void planNewBalls(int balls) {
    for (int k = 0; k < balls; ++k) {
        if (engine.changed[k] == 0 || engine.balls[k].slot < 0) {
            continue;
        }
        Plan& plan = engine.plans[k];
        joinNeighbours(k);
        planPairs(k, 0.0);
        planCrossing(k, 0.0);
        planSurface(k, 0.0);
        setEventTime(engine.queue, k, nextTime(plan));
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
    if (takeInAndPlan(balls, step)) {
        planNewBalls(balls);
    }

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
            if (plan.crossTime == now) {
                takeCrossing(first.ball, now);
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
