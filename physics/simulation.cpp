#include "physics/simulation.h"

#include <cmath>

#include "physics/ball_contact.h"
#include "physics/exact_engine.h"
#include "physics/held_ball.h"
#include "physics/hit_tests.h"
#include "physics/scene.h"
#include "physics/surface_side.h"

void (*contactSound)(double closingSpeed) = nullptr;
PhysicsEngine physicsEngine = PhysicsEngine::Classic;
int lastStepPasses = 0;
int lastStepContacts = 0;
int lastStepSurfaceHits = 0;
long long lastStepEvents = 0;
bool lastStepCapped = false;

namespace {

constexpr double noEvent = 10000.0;

struct SurfaceEvent {
    double time = noEvent;
    int ball = -1;
    Vector3 normal;
    Vector3 point;
};

// A hit at distance d, time t = d R / L, becomes the event unless it lies after the remaining
// time, or is a surface the ball already touches (d within 1e-8) without moving into it by more
// than 1e-8 along the normal: leaving it, or sliding along it. Answering a touch that slides
// would change nothing and take no time, pass after pass (a ball falling onto the line where a
// pillar meets the floor grazes the pillar there, and the pillar wins every tie with the floor).
// t <= T lets a later candidate with an equal time win.
// A hit up to 1e-8 behind the start is answered at time 0: moving every ball back to a negative
// time would carry a ball that has just bounced back through the surface it bounced off.
bool takesOver(const SurfaceEvent& event, double remaining, double pathLength,
               const Vector3& direction, double d, const Vector3& normal, double& t) {
    t = d * remaining / pathLength;
    if (!(t <= event.time && !(remaining + zeroTolerance < t) &&
          (d > zeroTolerance || dot(direction, normal) < -zeroTolerance))) {
        return false;
    }
    // Event times are never negative, so a negative t passes the tests above as 0 would.
    if (t < 0.0) {
        t = 0.0;
    }
    return true;
}

// A plane that hitPlane misses can still be crossed: by a path too nearly parallel for it, by
// one that starts up to 1e-8 beyond and leaves at a shallow angle, or by a ball too slow to have
// a direction. A path heading into the room cannot cross it.
bool slipsThroughPlane(const BoundaryPlane& plane, const Vector3& origin, const Vector3& u,
                       const Vector3& end, double remaining, double& t) {
    if (component(u, plane.normal) >= zeroTolerance) {
        return false;
    }
    const double endSide = planeSide(plane, end);
    return endSide < -zeroTolerance &&
           slipsThrough(planeSide(plane, origin), endSide, remaining, t);
}

// Paths hitPillar cannot answer for: within about 4.5e-5 of the axis direction, where its
// distances are differences of numbers of order r / |u x A| whose rounding grows toward 1e-8
// (reached near |u x A| = 2e-6; below 1e-8 it calls the path parallel and misses), or a ball too
// slow to have a direction, which still moves up to 1e-8 a time unit. Where such a path crosses
// the surface comes from the sides of its ends instead.
bool pillarTestBlind(const Vector3& u, bool still, const Pillar& pillar) {
    return still || std::fabs(component(u, pillar.direction)) > 1.0 - 1e-9;
}

// How fast the centres of i and j approach along the line between them at the given time of
// the sub-step: (v_i - v_j) . unit(p_j - p_i).
double closingSpeed(int i, int j, double time) {
    const Vector3 pi = previousPositions[i] + ballVelocities[i] * time;
    const Vector3 pj = previousPositions[j] + ballVelocities[j] * time;
    return dot(ballVelocities[i] - ballVelocities[j], unit(pj - pi));
}

void moveAllTo(double time) {
    for (int k = 0; k < ballCount; ++k) {
        ballPositions[k] = previousPositions[k] + ballVelocities[k] * time;
    }
}

// Equal masses, elastic: the parts of the velocities along the line of centres are exchanged.
void answerContact(int i, int j, double time) {
    const Vector3 pi = previousPositions[i] + ballVelocities[i] * time;
    const Vector3 pj = previousPositions[j] + ballVelocities[j] * time;
    const Vector3& vi = ballVelocities[i];
    const Vector3& vj = ballVelocities[j];

    const Vector3 n = unit(pj - pi);
    const Vector3 ni = n * dot(n, vi);
    const Vector3 ti = vi - ni;
    const Vector3 m = unit(pi - pj);
    const Vector3 nj = m * dot(m, vj);
    const Vector3 tj = vj - nj;
    const Vector3 wi = ((ni + nj) - (ni - nj)) * 0.5;
    const Vector3 wj = ((ni + nj) - (nj - ni)) * 0.5;

    moveAllTo(time);
    ballVelocities[i] = wi + ti;
    ballVelocities[j] = wj + tj;
    spawnBurst(ballPositions[i]);
}

// Mirror the direction in the surface and keep the speed: the bounce loses no energy.
void answerSurface(const SurfaceEvent& event) {
    moveAllTo(event.time);
    Vector3& v = ballVelocities[event.ball];
    const double speed = v.length();
    v.normalize();
    const double k2 = 2.0 * dot(event.normal, -v);
    v = unit(v + event.normal * k2) * speed;
    spawnBurst(event.point);
}

// Moves every ball tentatively through the remaining time and returns the earliest surface
// event within it.
SurfaceEvent moveTentatively(double remaining) {
    SurfaceEvent event;
    for (int k = 0; k < ballCount; ++k) {
        const Vector3 origin = ballPositions[k];
        previousPositions[k] = origin;
        const Vector3 u = unit(ballVelocities[k]);
        ballPositions[k] = origin + ballVelocities[k] * remaining;
        const double pathLength = ballPositions[k].distance(origin);
        if (!(pathLength > 0.0)) {
            // A path too short to change any coordinate reaches nothing (and t = d R / L would
            // not be defined).
            continue;
        }
        double d = 0.0;
        double t = 0.0;
        Vector3 normal;
        Vector3 point;
        const Vector3& end = ballPositions[k];
        const bool still = u.x_ == 0.0 && u.y_ == 0.0 && u.z_ == 0.0;
        for (const BoundaryPlane& plane : planes) {
            const bool hit = hitPlane(plane, origin, u, d, normal);
            if (hit && takesOver(event, remaining, pathLength, u, d, normal, t)) {
                event = {t, k, normal, origin + u * d};
            } else if (!hit && slipsThroughPlane(plane, origin, u, end, remaining, t) &&
                       t <= event.time) {
                event = {t, k, plane.normal, origin + ballVelocities[k] * t};
            }
        }
        for (const Pillar& pillar : pillars) {
            const bool blind = pillarTestBlind(u, still, pillar);
            const bool hit = !blind && hitPillar(pillar, origin, u, d, normal, point);
            // A hit that is not an entry (an exit point, or a touch dropped as sliding) can hide
            // a path that starts within rounding inside and runs on into the pillar. And an exit
            // point for a ball that starts on the surface only measures that rounding, divided
            // by how shallow the path is: bouncing there would turn a ball that leaves the
            // pillar back into it.
            const bool notEntry = hit && component(u, normal) >= -zeroTolerance;
            const bool exitFromSurface = notEntry && d > zeroTolerance &&
                                         std::fabs(pillarSide(pillar, origin)) <= zeroTolerance;
            if (hit && !exitFromSurface &&
                takesOver(event, remaining, pathLength, u, d, normal, t)) {
                event = {t, k, normal, point};
            } else if ((blind || notEntry) &&
                       slipsIntoPillar(pillar, origin, ballVelocities[k], remaining, t) &&
                       t <= event.time) {
                const Vector3 at = origin + ballVelocities[k] * t;
                event = {t, k, pillarNormal(pillar, at), at};
            }
        }
    }
    return event;
}

} // namespace

bool spawnBurst(const Vector3& position) {
    for (Burst& burst : bursts) {
        if (burst.alpha <= 0.0f) {
            burst.alpha = 1.0f;
            burst.position = position;
            burst.scale = 1.0f;
            return true;
        }
    }
    return false;
}

const char* engineName(PhysicsEngine engine) {
    return engine == PhysicsEngine::Exact ? "exact" : "classic";
}

void advanceSimulation() {
    if (physicsEngine == PhysicsEngine::Exact) {
        advanceExact();
    } else {
        advanceClassic();
    }
}

void advanceClassic() {
    if (followBall == 0) {
        sceneAngle = sceneAngle + 0.1f;
        // Back to 0, not reduced by 360: exactly 360 stays.
        if (sceneAngle > 360.0f) {
            sceneAngle = 0.0f;
        }
    }

    double remaining = timeStep;
    for (int k = 0; k < ballCount; ++k) {
        if (k != heldBall) { // the hand bears a held ball's weight
            ballVelocities[k] = ballVelocities[k] + gravity * remaining;
        }
    }

    int passes = 0;
    int contacts = 0;
    int surfaceHits = 0;
    while (remaining > zeroTolerance) {
        ++passes;
        if (passes == maxStepPasses) {
            // The time left is dropped: every ball stays where the last answered event left it,
            // the one place known to be clear of every surface.
            break;
        }
        const SurfaceEvent surface = moveTentatively(remaining);

        double contactTime = 0.0;
        int first = 0;
        int second = 0;
        // Only approaching pairs: a separating or resting pair answered at time 0 would never
        // let the remaining time shrink.
        if (findApproachingBallContact(remaining, contactTime, first, second)) {
            if (soundEnabled != 0 && contactSound != nullptr) {
                contactSound(closingSpeed(first, second, contactTime));
            }
            // A tie goes to the surface.
            if (surface.time == noEvent || surface.time > contactTime) {
                remaining -= contactTime;
                answerContact(first, second, contactTime);
                ++contacts;
                continue;
            }
        }
        if (surface.time == noEvent) {
            // Nothing within the remaining time: the tentative moves cover it all.
            break;
        }
        remaining -= surface.time;
        answerSurface(surface);
        ++surfaceHits;
    }
    lastStepPasses = passes;
    lastStepContacts = contacts;
    lastStepSurfaceHits = surfaceHits;
    lastStepEvents = contacts + surfaceHits;
    lastStepCapped = passes == maxStepPasses;
}
