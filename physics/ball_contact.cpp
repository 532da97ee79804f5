#include "physics/ball_contact.h"

#include <cmath>

#include "geometry/line3.h"
#include "physics/scene.h"

namespace {

constexpr int sampleIncrements = 150;
constexpr double touchDistance = 40.0; // two radii of 20
constexpr double noContact = 10000.0;
// Relative size of the closing speed that rounding can leave after an exchange, with a wide margin.
constexpr double roundingLevel = 1e-12;
// The coarse test measures to j's end centre, so it can pass over a pair that does come within
// 40; a pair whose relative path comes this much closer than 40 to j's start centre is sampled
// regardless, so a graze it passes over overlaps by less than this.
constexpr double grazeAllowance = 0.25;

// True when no sample of the pair can come within touchDistance: on some axis the start centres
// lie further apart than the relative motion over reach can close, by a margin far above the
// rounding of the samples. Skipping such a pair changes no result and saves its coarse test.
bool cannotTouch(const Vector3& pi, const Vector3& pj, const Vector3& rel, double reach) {
    if (!pi.isValid() || !pj.isValid() || !rel.isValid()) {
        return false;
    }
    const auto apart = [reach](double a, double b, double r) {
        const double closing = std::fabs(r) * reach;
        const double margin = 1e-7 * (1.0 + std::fabs(a) + std::fabs(b) + closing);
        return std::fabs(a - b) - closing > touchDistance + margin;
    };
    return apart(pi.x(), pj.x(), rel.x()) || apart(pi.y(), pj.y(), rel.y()) ||
           apart(pi.z(), pj.z(), rel.z());
}

// True when the centres close along the line between them faster than rounding could account
// for: the exchange of velocity parts is only exact to a few ulps of the speeds, so a closing
// speed below that level is noise, and answering it would change no bit and find it again. The
// same goes for centres too close to have a line between them (unit() gives the zero vector).
bool approachesAt(int i, int j, double time, const Vector3& rel) {
    const Vector3 pi = previousPositions[i] + ballVelocities[i] * time;
    const Vector3 pj = previousPositions[j] + ballVelocities[j] * time;
    const Vector3 apart = pj - pi;
    const double gap = apart.length();
    const double speeds = ballVelocities[i].length() + ballVelocities[j].length();
    return gap >= zeroTolerance && dot(apart, rel) > roundingLevel * speeds * gap;
}

// With forStep, the step's own search: only approaching pairs, and never past a deep graze.
bool searchBallContact(double subStep, bool forStep, double& contactTime, int& first, int& second) {
    const double dt = subStep / sampleIncrements;
    if (!(dt > 0.0)) {
        // Nothing to sample; an increment that underflows to 0 would never end the sampling.
        return false;
    }
    // Every sample lies before subStep + dt; twice that is a safe bound.
    const double reach = subStep + 2.0 * dt;
    double best = noContact;
    int bestFirst = -1;
    int bestSecond = -1;

    for (int i = 0; i < ballCount - 1; ++i) {
        for (int j = i + 1; j < ballCount; ++j) {
            const Vector3 rel = ballVelocities[i] - ballVelocities[j];
            if (cannotTouch(previousPositions[i], previousPositions[j], rel, reach)) {
                continue;
            }
            // Coarse rejection against j's tentative end centre; with rel = 0 the line is the
            // point previousPositions[i].
            const Line3 path(previousPositions[i], unit(rel));
            if (path.distance(ballPositions[j]) > touchDistance &&
                (!forStep ||
                 path.distance(previousPositions[j]) > touchDistance - grazeAllowance)) {
                continue;
            }
            // In the frame in which ball j rests at its start centre.
            double s = 0.0;
            while (s < subStep) {
                s += dt;
                const Vector3 sample = previousPositions[i] + rel * s;
                if (sample.distance(previousPositions[j]) <= touchDistance) {
                    const double candidate = s - dt;
                    if (candidate < best && (!forStep || approachesAt(i, j, candidate, rel))) {
                        best = candidate;
                        bestFirst = i;
                        bestSecond = j;
                    }
                    break;
                }
            }
        }
    }

    if (best == noContact) {
        return false;
    }
    contactTime = best;
    first = bestFirst;
    second = bestSecond;
    return true;
}

} // namespace

bool findBallContact(double subStep, double& contactTime, int& first, int& second) {
    return searchBallContact(subStep, false, contactTime, first, second);
}

bool findApproachingBallContact(double subStep, double& contactTime, int& first, int& second) {
    return searchBallContact(subStep, true, contactTime, first, second);
}
