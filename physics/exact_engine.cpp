#include "physics/exact_engine.h"

#include <cmath>
#include <cstdint>

#include "physics/ball_grid.h"
#include "physics/contact_times.h"
#include "physics/event_queue.h"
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

// A ball's next events, all as times of the current call.
struct Plan {
    double pairTime;
    double surfaceTime;
    double crossTime;
    std::int32_t partner;
    std::uint32_t partnerChanges;
    /// The partner of its last event, or surfaceContact(s): excluded from its predictions until
    /// its next event, since after an answer they part and straight lines cannot meet again.
    std::int32_t lastContact;
    std::int8_t surface;
    std::int8_t crossAxis; // 0 x, 1 y, 2 z
    std::int8_t crossStep; // +1 or -1
    std::uint8_t near;     // surfacesNear of its cell
    Cell cell;
    std::int32_t next;
    std::int32_t prev;
};

// Rows of cells whose near surfaces are looked up instead of computed: the room and well above.
constexpr int tableRowLow = -4;
constexpr int tableRows = 64;

struct EngineState {
    Ball balls[maxBalls];
    Plan plans[maxBalls];
    std::int32_t cellHead[gridSlots];
    EventQueue queue;
    std::uint8_t changed[maxBalls];
    std::uint8_t nearTable[tableRows][gridColumns][gridColumns];
    BoundaryPlane planesSeen[planeCount];
    Pillar pillarsSeen[pillarCount];
    /// Balls the state covers: ballCount as the last call left it.
    int tracked;
    bool ready;
};

EngineState engine;

struct CallCount {
    int taken = 0;
    int contacts = 0;
    int surfaceHits = 0;
};

bool finite(const Coords& c) {
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
}

Coords coords(const Vector3& v) {
    return {v.x_, v.y_, v.z_};
}

Vector3 vector(const Coords& c) {
    return Vector3(c.x, c.y, c.z);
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

std::uint8_t nearSurfaces(const Cell& cell) {
    const int row = cell.row - tableRowLow;
    if (row >= 0 && row < tableRows) {
        return engine.nearTable[row][cell.z][cell.x];
    }
    return surfacesNear(cell);
}

// Forgets every ball: the next call takes them all as new.
void resetEngine() {
    for (std::int32_t& head : engine.cellHead) {
        head = -1;
    }
    for (int k = 0; k < maxBalls; ++k) {
        engine.balls[k].slot = -1;
        Plan& plan = engine.plans[k];
        plan.pairTime = never;
        plan.surfaceTime = never;
        plan.crossTime = never;
        plan.partner = -1;
        plan.lastContact = noContact;
        plan.next = -1;
        plan.prev = -1;
        engine.changed[k] = 0;
    }
    clearQueue(engine.queue);
    for (int s = 0; s < planeCount; ++s) {
        engine.planesSeen[s] = planes[s];
    }
    for (int s = 0; s < pillarCount; ++s) {
        engine.pillarsSeen[s] = pillars[s];
    }
    for (int row = 0; row < tableRows; ++row) {
        for (int z = 0; z < gridColumns; ++z) {
            for (int x = 0; x < gridColumns; ++x) {
                engine.nearTable[row][z][x] = surfacesNear(Cell{x, row + tableRowLow, z});
            }
        }
    }
    engine.tracked = 0;
    engine.ready = true;
}

void link(int k, const Cell& cell) {
    Plan& plan = engine.plans[k];
    const int slot = cellSlot(cell);
    plan.cell = cell;
    plan.near = nearSurfaces(cell);
    plan.prev = -1;
    plan.next = engine.cellHead[slot];
    if (plan.next >= 0) {
        engine.plans[plan.next].prev = k;
    }
    engine.cellHead[slot] = k;
    engine.balls[k].slot = slot;
}

void unlink(int k) {
    Ball& ball = engine.balls[k];
    if (ball.slot < 0) {
        return;
    }
    Plan& plan = engine.plans[k];
    if (plan.prev >= 0) {
        engine.plans[plan.prev].next = plan.next;
    } else {
        engine.cellHead[ball.slot] = plan.next;
    }
    if (plan.next >= 0) {
        engine.plans[plan.next].prev = plan.prev;
    }
    ball.slot = -1;
}

// A ball whose values are no longer finite leaves the grid and the queue; predictions made
// against it go stale.
void dropBall(int k) {
    unlink(k);
    removeFromQueue(engine.queue, k);
    ++engine.balls[k].changes;
    engine.plans[k].lastContact = noContact;
}

bool justMet(int i, int k) {
    return engine.plans[i].lastContact == k && engine.plans[k].lastContact == i;
}

struct Best {
    double time = never;
    int partner = -1;
};

// The earliest contact of ball i (at pi, moving at vi, at time now) with the balls listed in
// one cell, if earlier than best.
void scanSlot(int i, const Coords& pi, const Coords& vi, double speed2, int slot, double now,
              Best& best) {
    for (int k = engine.cellHead[slot]; k >= 0; k = engine.plans[k].next) {
        if (k == i) {
            continue;
        }
        const Ball& other = engine.balls[k];
        const Coords dp = positionAt(other, now) - pi;
        const Coords dv = other.v - vi;
        const double t = pairContactTime(dp, dv, speed2 + dot(other.v, other.v));
        if (t == never) {
            continue;
        }
        const double at = now + t;
        if (at < best.time && !justMet(i, k)) {
            best.time = at;
            best.partner = k;
        }
    }
}

// Scans the cells from - to + one step around the centre along the two axes other than
// fixedAxis, at fixed along fixedAxis (or all three around cell when fixedAxis is -1).
void scanAround(int i, const Cell& cell, int fixedAxis, int fixed, double now, Best& best) {
    const Ball& ball = engine.balls[i];
    const Coords pi = positionAt(ball, now);
    const double speed2 = dot(ball.v, ball.v);
    const int xLow = fixedAxis == 0 ? fixed : (cell.x > 0 ? cell.x - 1 : 0);
    const int xHigh = fixedAxis == 0 ? fixed : (cell.x < gridColumns - 1 ? cell.x + 1 : cell.x);
    const int zLow = fixedAxis == 2 ? fixed : (cell.z > 0 ? cell.z - 1 : 0);
    const int zHigh = fixedAxis == 2 ? fixed : (cell.z < gridColumns - 1 ? cell.z + 1 : cell.z);
    const int rowLow = fixedAxis == 1 ? fixed : (cell.row > -rowLimit ? cell.row - 1 : cell.row);
    const int rowHigh = fixedAxis == 1 ? fixed : (cell.row < rowLimit ? cell.row + 1 : cell.row);
    for (int row = rowLow; row <= rowHigh; ++row) {
        for (int z = zLow; z <= zHigh; ++z) {
            for (int x = xLow; x <= xHigh; ++x) {
                scanSlot(i, pi, ball.v, speed2, cellSlot(Cell{x, row, z}), now, best);
            }
        }
    }
}

void keepPair(Plan& plan, const Best& best) {
    plan.pairTime = best.time;
    plan.partner = best.partner;
    plan.partnerChanges = best.partner >= 0 ? engine.balls[best.partner].changes : 0;
}

void planPairs(int i, double now) {
    Best best;
    scanAround(i, engine.plans[i].cell, -1, 0, now, best);
    keepPair(engine.plans[i], best);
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
    for (int s = 0; s < surfaceCount; ++s) {
        if ((plan.near & (1u << s)) == 0 || plan.lastContact == surfaceContact(s)) {
            continue;
        }
        const double t = s < planeCount ? planeContactTime(planes[s], p, ball.v)
                                        : pillarContactTime(pillars[s - planeCount], p, ball.v);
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

// When the centre reaches a face of its cell, from where it was at its own time: the earliest
// face, x before y before z.
void planCrossing(int i, double now) {
    const Ball& ball = engine.balls[i];
    Plan& plan = engine.plans[i];
    const double position[3] = {ball.p.x, ball.p.y, ball.p.z};
    const double velocity[3] = {ball.v.x, ball.v.y, ball.v.z};
    const double low[3] = {columnLow(plan.cell.x), rowLow(plan.cell.row), columnLow(plan.cell.z)};
    const double high[3] = {columnHigh(plan.cell.x), rowHigh(plan.cell.row),
                            columnHigh(plan.cell.z)};
    plan.crossTime = never;
    for (int axis = 0; axis < 3; ++axis) {
        double t = never;
        std::int8_t step = 0;
        if (velocity[axis] > 0.0) {
            t = ball.t + (high[axis] - position[axis]) / velocity[axis];
            step = 1;
        } else if (velocity[axis] < 0.0) {
            t = ball.t + (low[axis] - position[axis]) / velocity[axis];
            step = -1;
        }
        if (!(t >= now)) {
            // Rounding put the centre on the far side of the face already (or the sum is not a
            // number, which leaves the crossing at now as well).
            t = step != 0 ? now : never;
        }
        if (t < plan.crossTime) {
            plan.crossTime = t;
            plan.crossAxis = static_cast<std::int8_t>(axis);
            plan.crossStep = step;
        }
    }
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

void takeCrossing(int i, double now) {
    Plan& plan = engine.plans[i];
    if (!finite(positionAt(engine.balls[i], now))) {
        dropBall(i);
        return;
    }
    Cell cell = plan.cell;
    const int step = plan.crossStep;
    int beyond = 0;
    bool layer = true;
    if (plan.crossAxis == 0) {
        cell.x += step;
        beyond = cell.x + step;
        layer = beyond >= 0 && beyond < gridColumns;
    } else if (plan.crossAxis == 1) {
        cell.row += step;
        beyond = cell.row + step;
        layer = beyond >= -rowLimit && beyond <= rowLimit;
    } else {
        cell.z += step;
        beyond = cell.z + step;
        layer = beyond >= 0 && beyond < gridColumns;
    }
    unlink(i);
    link(i, cell);
    if (layer) {
        // Only the layer of cells that has just come within reach holds new partners; the
        // prediction kept is the earliest of the others.
        Best best{plan.pairTime, plan.partner};
        scanAround(i, cell, plan.crossAxis, beyond, now, best);
        if (best.partner != plan.partner || best.time != plan.pairTime) {
            keepPair(plan, best);
        }
    }
    planSurface(i, now);
    planCrossing(i, now);
    setEventTime(engine.queue, i, nextTime(plan));
}

void takeSurface(int i, double now, CallCount& count) {
    Ball& ball = engine.balls[i];
    Plan& plan = engine.plans[i];
    const int s = plan.surface;
    moveTo(ball, now);
    const Coords n =
        s < planeCount ? coords(planes[s].normal) : pillarRadial(pillars[s - planeCount], ball.p);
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
    spawnBurst(vector(ball.p));
    replan(i, now);
}

void takePair(int i, double now, CallCount& count) {
    Plan& plan = engine.plans[i];
    const int j = plan.partner;
    Ball& a = engine.balls[i];
    if (j < 0 || engine.balls[j].slot < 0 || engine.balls[j].changes != plan.partnerChanges) {
        // The partner has changed its course since: look again.
        planPairs(i, now);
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
    spawnBurst(vector(i < j ? a.p : b.p));
    if (soundEnabled != 0 && contactSound != nullptr) {
        contactSound(-along);
    }
    replan(i, now);
    replan(j, now);
}

// Takes in what others wrote since the last call: a ball whose values differ from the engine's
// copy (or that it did not track) is new, with its own count moved on so that predictions made
// against it go stale; balls past ballCount are dropped. Returns how many are new.
int takeOutsideChanges(int balls) {
    if (!engine.ready || !sameSurfaces()) {
        resetEngine();
    }
    int fresh = 0;
    for (int k = balls; k < engine.tracked; ++k) {
        dropBall(k);
    }
    for (int k = 0; k < balls; ++k) {
        Ball& ball = engine.balls[k];
        const Vector3& p = ballPositions[k];
        const Vector3& v = ballVelocities[k];
        if (ball.slot >= 0 && p.x_ == ball.p.x && p.y_ == ball.p.y && p.z_ == ball.p.z &&
            v.x_ == ball.v.x && v.y_ == ball.v.y && v.z_ == ball.v.z) {
            continue;
        }
        unlink(k);
        ball.p = coords(p);
        ball.v = coords(v);
        ball.t = 0.0;
        ++ball.changes;
        Plan& plan = engine.plans[k];
        plan.lastContact = noContact;
        plan.pairTime = never;
        plan.partner = -1;
        engine.changed[k] = 1;
        ++fresh;
        if (finite(ball.p)) {
            link(k, cellOf(ball.p));
        }
    }
    engine.tracked = balls;
    return fresh;
}

// The call's gravity, then every prediction that it changes, and the queue in order.
void planCall(int balls, double step) {
    for (int k = 0; k < balls; ++k) {
        // As the classic step adds it, to the same bits.
        ballVelocities[k] = ballVelocities[k] + gravity * step;
        Ball& ball = engine.balls[k];
        if (ball.slot < 0) {
            continue;
        }
        ball.v = coords(ballVelocities[k]);
        if (!finite(ball.v)) {
            unlink(k);
            ++ball.changes;
            continue;
        }
        // Gravity has changed its course against every surface.
        Plan& plan = engine.plans[k];
        if (plan.lastContact < noContact) {
            plan.lastContact = noContact;
        }
    }
    EventQueue& queue = engine.queue;
    queue.size = 0;
    for (int k = 0; k < balls; ++k) {
        queue.place[k] = -1;
        if (engine.balls[k].slot < 0) {
            continue;
        }
        if (engine.changed[k] != 0) {
            engine.changed[k] = 0;
            planPairs(k, 0.0);
        }
        planSurface(k, 0.0);
        planCrossing(k, 0.0);
        queue.place[k] = queue.size;
        queue.heap[queue.size++] = {nextTime(engine.plans[k]), k};
    }
    reorderQueue(queue);
}

// Every ball to the call's end, written where the drawing reads it (a ball that has not moved
// keeps its vector as it was); the predictions still ahead move to the next call's times.
void finishCall(int balls, double end) {
    for (int k = 0; k < balls; ++k) {
        Ball& ball = engine.balls[k];
        engine.changed[k] = 0;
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
    takeOutsideChanges(balls);
    planCall(balls, step);

    CallCount count;
    bool capped = false;
    double end = 0.0;
    if (step > zeroTolerance) {
        end = step;
        const long long budget = exactCallBudget(balls, step);
        long long taken = 0;
        double now = 0.0;
        EventQueue& queue = engine.queue;
        while (queue.size > 0 && firstEvent(queue).time <= step) {
            if (taken == budget) {
                capped = true;
                end = now;
                break;
            }
            ++taken;
            const QueueEntry first = firstEvent(queue);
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

    lastStepPasses = count.taken;
    lastStepContacts = count.contacts;
    lastStepSurfaceHits = count.surfaceHits;
    lastStepEvents = count.contacts + count.surfaceHits;
    lastStepCapped = capped;
}
