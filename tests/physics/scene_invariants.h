// What every call of the step must keep, whatever the scene and the time step: shared by the
// soak tests and the scene fuzzer. A ball is held to the room from the first moment its centre
// is inside it (x and z in [-300, 300], y >= -300, at least the collision radius from every
// pillar axis, each within 1e-8); a ball that starts outside, as ball 3 of the initial scene
// does, may come in later.
#pragma once

#include <string>

#include "physics/scene.h"

/// How far a centre may stray beyond a plane or into a pillar: rounding, not a fault.
inline constexpr double surfaceTolerance = 1e-6;
/// How deep two balls may overlap at time step 0.6 with speeds up to 20.
inline constexpr double overlapLimit = 0.5;
/// Time steps up to this one never reach the pass cap, when the balls start apart.
inline constexpr double largestUncappedStep = 10.0;

struct SceneWatch {
    bool ballHeld[builtInBallCount] = {};
    bool pairHeld[builtInBallCount][builtInBallCount] = {};
    bool overlapChecked = false;
    bool capChecked = false;
    /// Furthest any held centre got beyond a plane or into a pillar, in scene units (0 if never).
    double worstExcursion = 0.0;
    /// Deepest overlap of two held-apart balls, 40 minus their centre distance (0 if never).
    double worstOverlap = 0.0;
    /// Most event-loop passes in one call.
    int mostPasses = 0;
};

/// Distance of p from the pillar's axis, computed here apart from the step's own sums.
double axisDistance(const Pillar& pillar, const Vector3& p);

/// Signed distance of p outside the room's surfaces: the largest of how far it lies beyond a
/// plane and how far inside a pillar's collision radius; <= 0 when inside.
double roomExcursion(const Vector3& p);

/// Starts watching the scene as it stands: balls inside the room, and pairs at least 40 apart,
/// are held from now on. The overlap limit applies when timeStep is 0.6 and no ball is faster
/// than 20. Reaching the pass cap at time steps up to 10 is a fault when no two balls start
/// overlapping (touching is apart): overlapping balls jammed between two surfaces can trade
/// their momentum at time 0 until the cap ends the call.
void startWatch(SceneWatch& watch);

/// To call after every call of the step: updates the measurements and returns the first broken
/// invariant as a sentence naming the ball or pair, or an empty string when all hold.
std::string checkAfterCall(SceneWatch& watch);
