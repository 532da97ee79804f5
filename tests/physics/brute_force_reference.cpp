#include "brute_force_reference.h"

#include <cmath>

#include "physics/scene.h"
#include "physics/simulation.h"

namespace {

constexpr double diameter = 40.0;
// A centre this far beyond a surface still counts as on it; approaches slower than this share
// of the speeds are rounding, and slower than this share of the speed across are grazes.
constexpr double slack = 1e-8;
constexpr double slow = 1e-14;
constexpr double graze = 1e-6;
// Behind each wall and the floor, this far out, a second plane turns back a ball outside the
// room so that it comes in.
constexpr double backstop = 50.0 - 1e-6;
constexpr int firstBackstop = planeCount + pillarCount;

struct Event {
    double time = INFINITY;
    int ball = -1;
    int other = -1;   // partner, or -1 for a surface
    int surface = -1; // 0..4 planes, 5..7 pillars, 8..12 backstops
};

// Earlier of two events; at one time a surface goes before a pair, then the lower ball index.
bool earlier(const Event& a, const Event& b) {
    if (a.time != b.time) {
        return a.time < b.time;
    }
    const bool aSurface = a.other < 0;
    const bool bSurface = b.other < 0;
    if (aSurface != bSurface) {
        return aSurface;
    }
    return a.ball < b.ball;
}

// Smallest t >= 0 with |d + t e| = radius while |d + t e| shrinks, or INFINITY. With oneWay,
// only from outside: a start deeper than slack inside never meets it.
double approachTime(const Vector3& d, const Vector3& e, double radius, double speeds, bool oneWay) {
    const double a = dot(e, e);
    const double b = dot(d, e);
    const double c = dot(d, d) - radius * radius;
    const double gap = d.length();
    if (!(b < 0.0) || (oneWay && gap - radius < -slack)) {
        return INFINITY;
    }
    const double across = std::sqrt(a);
    if (c <= 0.0) {
        // Touching already: only a real approach.
        const double closing = -b / gap;
        return closing > slow * speeds && closing > graze * across ? 0.0 : INFINITY;
    }
    const double disc = b * b - a * c;
    const double closing = disc > 0.0 ? std::sqrt(disc) / radius : 0.0;
    if (!(closing > slow * speeds && closing > graze * across)) {
        return INFINITY;
    }
    return (-b - std::sqrt(disc)) / a;
}

Vector3 acrossAxis(const Vector3& w, const Vector3& axis) {
    return w - axis * dot(w, axis);
}

Event surfaceEvent(int k, int last) {
    Event best;
    const Vector3& p = ballPositions[k];
    const Vector3& v = ballVelocities[k];
    for (int s = 0; s < planeCount; ++s) {
        const double side = dot(planes[s].normal, p - planes[s].point);
        const double rate = dot(planes[s].normal, v);
        if (s == last || !(rate < 0.0) || side < -slack) {
            continue;
        }
        const double t = side <= 0.0 ? 0.0 : side / -rate;
        const Event candidate{t, k, -1, s};
        if (earlier(candidate, best)) {
            best = candidate;
        }
    }
    for (int s = 0; s < pillarCount; ++s) {
        const Pillar& pillar = pillars[s];
        if (planeCount + s == last) {
            continue;
        }
        const Vector3 w = acrossAxis(p - pillar.point, pillar.direction);
        const Vector3 u = acrossAxis(v, pillar.direction);
        const double t = approachTime(w, u, pillar.radius, v.length(), true);
        const Event candidate{t, k, -1, planeCount + s};
        if (earlier(candidate, best)) {
            best = candidate;
        }
    }
    for (int s = 0; s < planeCount; ++s) {
        const Vector3 at = planes[s].point - planes[s].normal * backstop;
        const double side = dot(planes[s].normal, p - at);
        const double rate = dot(planes[s].normal, v);
        if (firstBackstop + s == last || !(rate < 0.0) || side < -slack) {
            continue;
        }
        const Event candidate{side <= 0.0 ? 0.0 : side / -rate, k, -1, firstBackstop + s};
        if (earlier(candidate, best)) {
            best = candidate;
        }
    }
    return best;
}

void moveAll(double dt) {
    for (int k = 0; k < ballCount; ++k) {
        ballPositions[k] = ballPositions[k] + ballVelocities[k] * dt;
    }
}

} // namespace

int referenceStep(int maxEvents) {
    if (followBall == 0) {
        sceneAngle = sceneAngle + 0.1f;
        if (sceneAngle > 360.0f) {
            sceneAngle = 0.0f;
        }
    }
    const double step = timeStep;
    for (int k = 0; k < ballCount; ++k) {
        ballVelocities[k] = ballVelocities[k] + gravity * step;
    }
    if (!(step > 1e-8)) {
        return 0;
    }
    // What each ball last met (a surface, or a ball that last met it): after an answer they part,
    // so the pair or surface cannot meet again before something else happens to the ball.
    int lastSurface[maxBalls];
    int lastBall[maxBalls];
    for (int k = 0; k < ballCount; ++k) {
        lastSurface[k] = -1;
        lastBall[k] = -1;
    }
    double now = 0.0;
    int events = 0;
    for (;;) {
        Event first;
        for (int i = 0; i < ballCount; ++i) {
            const Event surface = surfaceEvent(i, lastSurface[i]);
            if (earlier(surface, first)) {
                first = surface;
            }
            for (int j = i + 1; j < ballCount; ++j) {
                if (lastBall[i] == j && lastBall[j] == i) {
                    continue;
                }
                const double speeds = std::sqrt(dot(ballVelocities[i], ballVelocities[i]) +
                                                dot(ballVelocities[j], ballVelocities[j]));
                const double t =
                    approachTime(ballPositions[j] - ballPositions[i],
                                 ballVelocities[j] - ballVelocities[i], diameter, speeds, false);
                const Event candidate{t, i, j, -1};
                if (earlier(candidate, first)) {
                    first = candidate;
                }
            }
        }
        if (!(now + first.time <= step)) {
            moveAll(step - now);
            return events;
        }
        if (events == maxEvents) {
            return -1;
        }
        moveAll(first.time);
        now += first.time;
        ++events;
        const int i = first.ball;
        if (first.other < 0) {
            const int s = first.surface;
            const Vector3 n =
                s < planeCount ? planes[s].normal
                               : unit(acrossAxis(ballPositions[i] - pillars[s - planeCount].point,
                                                 pillars[s - planeCount].direction));
            ballVelocities[i] = ballVelocities[i] - n * (2.0 * dot(ballVelocities[i], n));
            lastSurface[i] = s;
            lastBall[i] = -1;
            spawnBurst(ballPositions[i]);
            continue;
        }
        const int j = first.other;
        const Vector3 n = unit(ballPositions[j] - ballPositions[i]);
        const Vector3 exchange = n * dot(ballVelocities[i] - ballVelocities[j], n);
        ballVelocities[i] = ballVelocities[i] - exchange;
        ballVelocities[j] = ballVelocities[j] + exchange;
        lastSurface[i] = -1;
        lastSurface[j] = -1;
        lastBall[i] = j;
        lastBall[j] = i;
        spawnBurst(ballPositions[i]);
        if (soundEnabled != 0 && contactSound != nullptr) {
            contactSound(dot(exchange, n));
        }
    }
}
