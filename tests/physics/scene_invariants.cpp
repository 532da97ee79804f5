#include "scene_invariants.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "physics/simulation.h"

namespace {

constexpr double touchDistance = 40.0;

bool usable(const Vector3& v) {
    return v.isValid() && std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Balls inside the room, and pairs at least 40 apart, are held from now on. A centre within
// 1e-8 beyond a surface counts as on it, as it does for the hit tests.
void holdWhatIsInside(SceneWatch& watch) {
    for (int k = 0; k < ballCount; ++k) {
        if (!watch.ballHeld[k] && usable(ballPositions[k]) &&
            roomExcursion(ballPositions[k]) <= zeroTolerance) {
            watch.ballHeld[k] = true;
        }
        for (int j = k + 1; j < ballCount; ++j) {
            if (ballPositions[k].distance(ballPositions[j]) >= touchDistance) {
                watch.pairHeld[k][j] = true;
            }
        }
    }
}

template <typename... Parts> std::string sentence(const Parts&... parts) {
    std::ostringstream out;
    out.precision(17);
    (out << ... << parts);
    return out.str();
}

} // namespace

double axisDistance(const Pillar& pillar, const Vector3& p) {
    const Vector3 w = p - pillar.point;
    return (w - pillar.direction * dot(w, pillar.direction)).length();
}

double roomExcursion(const Vector3& p) {
    double worst = -INFINITY;
    for (const BoundaryPlane& plane : planes) {
        worst = std::max(worst, -dot(plane.normal, p - plane.point));
    }
    for (const Pillar& pillar : pillars) {
        worst = std::max(worst, pillar.radius - axisDistance(pillar, p));
    }
    return worst;
}

void startWatch(SceneWatch& watch) {
    watch = SceneWatch();
    watch.overlapChecked = timeStep == 0.6;
    watch.capChecked = true;
    for (int k = 0; k < ballCount; ++k) {
        watch.overlapChecked = watch.overlapChecked && ballVelocities[k].length() <= 20.0;
        for (int j = k + 1; j < ballCount; ++j) {
            // Placed touching, 40 apart up to rounding.
            watch.capChecked = watch.capChecked &&
                               ballPositions[k].distance(ballPositions[j]) >= touchDistance - 1e-9;
        }
    }
    holdWhatIsInside(watch);
}

std::string checkAfterCall(SceneWatch& watch) {
    watch.mostPasses = std::max(watch.mostPasses, lastStepPasses);
    if (watch.capChecked && lastStepPasses >= maxStepPasses && timeStep <= largestUncappedStep) {
        return sentence("the call reached the pass cap at time step ", timeStep);
    }
    for (int k = 0; k < ballCount; ++k) {
        if (!usable(ballPositions[k]) || !usable(ballVelocities[k])) {
            return sentence("ball ", k, " has no usable value: position ", ballPositions[k],
                            " velocity ", ballVelocities[k]);
        }
        if (!watch.ballHeld[k]) {
            continue;
        }
        const double excursion = roomExcursion(ballPositions[k]);
        watch.worstExcursion = std::max(watch.worstExcursion, excursion);
        if (excursion > surfaceTolerance) {
            return sentence("ball ", k, " left the room by ", excursion, " at ", ballPositions[k]);
        }
    }
    if (watch.overlapChecked) {
        for (int i = 0; i < ballCount; ++i) {
            for (int j = i + 1; j < ballCount; ++j) {
                if (!watch.pairHeld[i][j]) {
                    continue;
                }
                const double overlap = touchDistance - ballPositions[i].distance(ballPositions[j]);
                watch.worstOverlap = std::max(watch.worstOverlap, overlap);
                if (overlap > overlapLimit) {
                    return sentence("balls ", i, " and ", j, " overlap by ", overlap);
                }
            }
        }
    }
    holdWhatIsInside(watch);
    return {};
}
