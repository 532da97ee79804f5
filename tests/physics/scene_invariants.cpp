/*
 * Checks what every call of the step must keep, reading the shared scene globals and keeping its
 * memory in a SceneWatch. startWatch must come first: it picks the engine's limits, decides which
 * checks apply, and marks which balls and pairs are held. Around each call, noteBeforeCall records
 * the kinetic energy gravity will leave, and checkAfterCall compares the new state with it and
 * with the limits, then widens the held sets. closePairs finds close centres through sorted cell
 * keys, so the overlap checks scale to any ball count.
 */
#include "scene_invariants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "physics/held_ball.h"

namespace {

// Centre distance at which two balls touch; it is also the cell size when close pairs are
// searched.
constexpr double touchDistance = 40.0;

// Non-finite values fail here, so closePairs skips those balls and checkAfterCall reports them.
bool usable(const Vector3& v) {
    return v.isValid() && std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// A cell index per axis, kept far inside the range of the key.
std::int64_t cellIndex(double coordinate, double size) {
    // The clamp keeps the cast to int64 defined for huge or infinite coordinates: 1e12 over a size
    // of 40 gives 2.5e10, clamped to 1e6. Far balls that share a clamped cell are still filtered
    // by the distance test.
    const double q = std::floor(coordinate / size);
    return static_cast<std::int64_t>(std::clamp(q, -1.0e6, 1.0e6));
}

std::int64_t cellKey(std::int64_t x, std::int64_t y, std::int64_t z) {
    // Each index, shifted by span/2 (1,048,576), lands in [0, 2^21), so three 21-bit fields pack
    // into 63 bits and distinct cells get distinct keys.
    constexpr std::int64_t span = 1 << 21;
    return ((x + span / 2) * span + (y + span / 2)) * span + (z + span / 2);
}

double kineticEnergy() {
    double sum = 0.0;
    for (int k = 0; k < ballCount; ++k) {
        sum += 0.5 * dot(ballVelocities[k], ballVelocities[k]);
    }
    return sum;
}

bool notHeld(const SceneWatch& watch, int i, int j) {
    // pairsNotHeld must stay sorted: closePairs returns it sorted and erase_if keeps the order.
    return std::binary_search(watch.pairsNotHeld.begin(), watch.pairsNotHeld.end(),
                              std::make_pair(i, j));
}

// Balls inside the room are held from now on, and so are pairs no longer closer than 40.
void holdWhatIsInside(SceneWatch& watch) {
    // Grows the flags for balls added since the start, which begin unheld.
    if (static_cast<int>(watch.ballHeld.size()) < ballCount) {
        watch.ballHeld.resize(static_cast<std::size_t>(ballCount), 0);
    }
    for (int k = 0; k < ballCount; ++k) {
        if (!watch.ballHeld[k] && usable(ballPositions[k]) &&
            roomExcursion(ballPositions[k]) <= watch.limits.holdTolerance) {
            watch.ballHeld[k] = 1;
        }
    }
    // A pair leaves pairsNotHeld once its distance reaches apart, or when its higher index is past
    // ballCount. A NaN distance also fails the < test, so such a pair is dropped.
    const double apart = touchDistance - watch.limits.holdTolerance;
    std::erase_if(watch.pairsNotHeld, [apart](const std::pair<int, int>& pair) {
        return pair.second >= ballCount ||
               !(ballPositions[pair.first].distance(ballPositions[pair.second]) < apart);
    });
}

template <typename... Parts> std::string sentence(const Parts&... parts) {
    std::ostringstream out;
    // 17 significant digits let a reported double be read back exactly.
    out.precision(17);
    (out << ... << parts);
    return out.str();
}

} // namespace

SceneLimits limitsOf(PhysicsEngine engine) {
    if (engine == PhysicsEngine::Exact) {
        // Field order: holdTolerance, excursion, overlap, exact.
        return {1e-9, 1e-9, 1e-9, true};
    }
    return {1e-8, 1e-6, 0.5, false};
}

double axisDistance(const Pillar& pillar, const Vector3& p) {
    const Vector3 w = p - pillar.point;
    // Subtracts the part of w along the axis direction, keeping the radial part.
    return (w - pillar.direction * dot(w, pillar.direction)).length();
}

double roomExcursion(const Vector3& p) {
    // Starts at -INFINITY, so with no surfaces every point counts as inside. Example: with the
    // floor at y = -300 and normal (0, 1, 0), y = -301 gives 1.
    double worst = -INFINITY;
    for (const BoundaryPlane& plane : planes) {
        worst = std::max(worst, -dot(plane.normal, p - plane.point));
    }
    for (const Pillar& pillar : pillars) {
        worst = std::max(worst, pillar.radius - axisDistance(pillar, p));
    }
    return worst;
}

std::vector<std::pair<int, int>> closePairs(double distance) {
    std::vector<std::pair<int, int>> pairs;
    // The ascending loops already give sorted (i, j) order.
    if (ballCount <= 64) {
        // Few balls: every pair, which costs less than sorting.
        for (int i = 0; i < ballCount; ++i) {
            for (int j = i + 1; j < ballCount; ++j) {
                if (usable(ballPositions[i]) && usable(ballPositions[j]) &&
                    ballPositions[i].distance(ballPositions[j]) < distance) {
                    pairs.emplace_back(i, j);
                }
            }
        }
        return pairs;
    }
    struct Entry {
        std::int64_t key;
        int ball;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(ballCount));
    for (int k = 0; k < ballCount; ++k) {
        const Vector3& p = ballPositions[k];
        if (usable(p)) {
            // With cells as wide as distance, any pair closer than it lies in the same or a
            // neighbouring cell, so 27 cells are searched per ball.
            entries.push_back({cellKey(cellIndex(p.x(), distance), cellIndex(p.y(), distance),
                                       cellIndex(p.z(), distance)),
                               k});
        }
    }
    const auto byKey = [](const Entry& a, const Entry& b) {
        return a.key < b.key || (a.key == b.key && a.ball < b.ball);
    };
    std::sort(entries.begin(), entries.end(), byKey);
    for (const Entry& entry : entries) {
        const Vector3& p = ballPositions[entry.ball];
        const std::int64_t x = cellIndex(p.x(), distance);
        const std::int64_t y = cellIndex(p.y(), distance);
        const std::int64_t z = cellIndex(p.z(), distance);
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                for (std::int64_t dz = -1; dz <= 1; ++dz) {
                    const std::int64_t key = cellKey(x + dx, y + dy, z + dz);
                    auto it =
                        std::lower_bound(entries.begin(), entries.end(), Entry{key, -1}, byKey);
                    for (; it != entries.end() && it->key == key; ++it) {
                        // Requiring the higher index reports each pair once, as (i, j) with i < j.
                        if (it->ball > entry.ball &&
                            p.distance(ballPositions[it->ball]) < distance) {
                            pairs.emplace_back(entry.ball, it->ball);
                        }
                    }
                }
            }
        }
    }
    // Pairs come out in cell order; sorting matches the all-pairs order that notHeld's binary
    // search needs.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

void startWatch(SceneWatch& watch) {
    watch = SceneWatch();
    watch.limits = limitsOf(physicsEngine);
    // The classic engine checks overlap only at time step 0.6 with every speed up to 20.
    watch.overlapChecked = watch.limits.exact || timeStep == 0.6;
    for (int k = 0; k < ballCount && !watch.limits.exact; ++k) {
        watch.overlapChecked = watch.overlapChecked && ballVelocities[k].length() <= 20.0;
    }
    const double apart = touchDistance - watch.limits.holdTolerance;
    // Pairs already this close are not held apart until they separate.
    watch.pairsNotHeld = closePairs(apart);
    // Placed touching, 40 apart up to rounding, counts as apart.
    watch.capChecked = closePairs(touchDistance - 1e-9).empty();
    watch.ballHeld.assign(static_cast<std::size_t>(ballCount), 0);
    holdWhatIsInside(watch);
}

void noteBeforeCall(SceneWatch& watch) {
    if (!watch.limits.exact) {
        return;
    }
    // As the step adds gravity: to every ball but a held one.
    const Vector3 kick = gravity * timeStep;
    double sum = 0.0;
    for (int k = 0; k < ballCount; ++k) {
        const Vector3 v = k == heldBall ? ballVelocities[k] : ballVelocities[k] + kick;
        sum += 0.5 * dot(v, v);
    }
    watch.energyAfterGravity = sum;
    watch.energyNoted = true;
}

std::string checkAfterCall(SceneWatch& watch) {
    // Maxima are taken before any early return, so they include a failing call.
    watch.mostPasses = std::max(watch.mostPasses, lastStepPasses);
    watch.mostEvents = std::max(watch.mostEvents, lastStepEvents);
    if (watch.capChecked && lastStepCapped && timeStep <= largestUncappedStep) {
        return sentence("the call dropped time at time step ", timeStep, " after ", lastStepPasses,
                        " passes");
    }
    if (static_cast<int>(watch.ballHeld.size()) < ballCount) {
        watch.ballHeld.resize(static_cast<std::size_t>(ballCount), 0);
    }
    for (int k = 0; k < ballCount; ++k) {
        // Finiteness is checked for every ball, held or not; excursion only for held ones.
        if (!usable(ballPositions[k]) || !usable(ballVelocities[k])) {
            return sentence("ball ", k, " has no usable value: position ", ballPositions[k],
                            " velocity ", ballVelocities[k]);
        }
        if (!watch.ballHeld[k]) {
            continue;
        }
        const double excursion = roomExcursion(ballPositions[k]);
        watch.worstExcursion = std::max(watch.worstExcursion, excursion);
        if (excursion > watch.limits.excursion) {
            return sentence("ball ", k, " left the room by ", excursion, " at ", ballPositions[k]);
        }
    }
    if (watch.overlapChecked) {
        for (const auto& [i, j] : closePairs(touchDistance)) {
            if (notHeld(watch, i, j)) {
                continue;
            }
            const double overlap = touchDistance - ballPositions[i].distance(ballPositions[j]);
            watch.worstOverlap = std::max(watch.worstOverlap, overlap);
            if (overlap > watch.limits.overlap) {
                return sentence("balls ", i, " and ", j, " overlap by ", overlap);
            }
        }
    }
    // Overlapping balls jammed between surfaces trade their momentum at one moment until the
    // budget ends the call, and the rounding of that many exchanges is theirs, not a fault.
    const bool jammed = !watch.capChecked && lastStepCapped;
    // Clearing the flag also keeps a later call without noteBeforeCall from being compared with a
    // stale value.
    if (watch.energyNoted && jammed) {
        watch.energyNoted = false;
    }
    if (watch.energyNoted) {
        watch.energyNoted = false;
        const double before = watch.energyAfterGravity;
        // The floor of 1e-300 avoids dividing by zero. Example: 100 before and 100.0000000001
        // after gives a drift of 1e-12, which still passes.
        const double drift = std::fabs(kineticEnergy() - before) / std::max(before, 1e-300);
        watch.worstEnergyDrift = std::max(watch.worstEnergyDrift, before > 0.0 ? drift : 0.0);
        if (before > 0.0 && drift > 1e-12) {
            return sentence("the call changed the kinetic energy by ", drift, " of ", before);
        }
    }
    // Holding is widened only after the checks, so a ball that came inside during this call is
    // checked from the next call on.
    holdWhatIsInside(watch);
    return {};
}
