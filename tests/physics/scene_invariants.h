// What every call of the step must keep, whatever the scene and the time step: shared by the
// soak tests and the scene fuzzer, for either engine, at any ball count. A ball is held to the
// room from the first moment its centre is inside it (x and z in [-300, 300], y >= -300, at
// least the collision radius from every pillar axis, each within the engine's hold tolerance);
// a ball that starts outside, as ball 3 of the initial scene does, may come in later. A pair is
// held apart from the first moment its centres are 40 apart (less the same tolerance).
//
// The limits are the engine's of the watch's start:
// - classic: a centre held to the room strays at most 1e-6 beyond it; at time step 0.6 with
//   speeds up to 20, held pairs overlap by at most 0.5 (contacts are found by sampling);
// - exact: 1e-9 for both, at every time step and speed, and within each call the contacts and
//   bounces keep the kinetic energy that the gravity step left to 1e-12 of it (but for a call
//   that balls which started overlapping jam until its budget ends it).
// For both, at time steps up to 10 a call that drops time (the pass cap, or the exact engine's
// budget) is a fault when the balls start apart.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "physics/scene.h"
#include "physics/simulation.h"

/// Time steps up to this one never drop time, when the balls start apart.
inline constexpr double largestUncappedStep = 10.0;

struct SceneLimits {
    /// A centre this far beyond the room, or two centres this much closer than 40, count as in.
    double holdTolerance;
    /// Furthest a held centre may stray beyond a surface.
    double excursion;
    /// Deepest two held-apart balls may overlap (40 minus their distance).
    double overlap;
    /// Whether overlap is checked at every time step and speed, not only at 0.6 with speeds up to
    /// 20, and whether the energy is.
    bool exact;
};

/// The classic step's limits, or the exact engine's.
SceneLimits limitsOf(PhysicsEngine engine);

struct SceneWatch {
    SceneLimits limits{};
    std::vector<char> ballHeld;
    /// Pairs (i < j) not held apart yet: their centres have been closer than 40 since the start.
    std::vector<std::pair<int, int>> pairsNotHeld;
    bool overlapChecked = false;
    bool capChecked = false;
    /// Kinetic energy (sum of |v|^2 / 2) after the coming call's gravity step, when noted.
    double energyAfterGravity = 0.0;
    bool energyNoted = false;
    /// Furthest any held centre got beyond a plane or into a pillar, in scene units (0 if never).
    double worstExcursion = 0.0;
    /// Deepest overlap of two held-apart balls, 40 minus their centre distance (0 if never).
    double worstOverlap = 0.0;
    /// Largest change of the kinetic energy within a call, relative to it.
    double worstEnergyDrift = 0.0;
    /// Most event-loop passes (classic) or queue entries (exact) in one call.
    int mostPasses = 0;
    /// Most events answered in one call.
    long long mostEvents = 0;
};

/// Distance of p from the pillar's axis, computed here apart from the step's own sums.
double axisDistance(const Pillar& pillar, const Vector3& p);

/// Signed distance of p outside the room's surfaces: the largest of how far it lies beyond a
/// plane and how far inside a pillar's collision radius; <= 0 when inside.
double roomExcursion(const Vector3& p);

/// Every pair (i < j) of the first ballCount balls whose centres lie closer than distance, in
/// order: through a sorted index of cells, so that it scales to any ball count. Balls whose
/// centres are not finite take no part.
std::vector<std::pair<int, int>> closePairs(double distance);

/// Starts watching the scene as it stands with physicsEngine's limits: balls inside the room,
/// and pairs 40 apart, are held from now on. The classic overlap limit applies when timeStep is
/// 0.6 and no ball is faster than 20. Dropping time at time steps up to 10 is a fault when no two
/// balls start overlapping (touching is apart): overlapping balls jammed between two surfaces can
/// trade their momentum at one moment until the call ends early.
void startWatch(SceneWatch& watch);

/// To call just before a call of the step, for the energy check: notes the kinetic energy that
/// its gravity step will leave.
void noteBeforeCall(SceneWatch& watch);

/// To call after every call of the step: updates the measurements and returns the first broken
/// invariant as a sentence naming the ball or pair, or an empty string when all hold. Balls
/// added since the start are held once inside, as the others are.
std::string checkAfterCall(SceneWatch& watch);
