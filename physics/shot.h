// Shooting a new ball into the scene from the camera: it starts at the first spot along the view
// where a centre is clear of every ball and surface, from where the view enters the room.
#pragma once

#include "geometry/vector3.h"

/// What a shot did.
enum class ShotOutcome {
    Fired,
    /// ballCount is already maxBalls.
    AtBallLimit,
    /// No spot on the view's line inside the room is clear.
    NoFreeSpot,
};

/// Speed of a shot ball (scene units per time unit): half the held ball's cap, about one and a
/// half times the fastest speed of the built-in scene.
inline constexpr double shotSpeed = 20.0;

/// How far a shot ball's centre stays beyond touching anything: what rounding can take off.
inline constexpr double shotClearance = 1e-3;

/// Farthest along the view a shot ball may start: the room is open above, and a view up its
/// middle never leaves it.
inline constexpr double shotReach = 1000000.0;

/// The first point origin + t direction (direction of unit length) with minimumDistance <= t <=
/// shotReach where a centre lies inside the room, at least shotClearance on the room's side of
/// every plane, outside every pillar's collision radius by shotClearance, and 40 + shotClearance
/// from every other centre: where the ray enters the room, or past what is in the way there.
/// False (spot untouched) when there is none. Reads the scene's balls, planes and pillars; uses
/// storage fixed at start for the stretches the balls block; allocates nothing.
bool findShotSpot(const Vector3& origin, const Vector3& direction, double minimumDistance,
                  Vector3& spot);

/// Adds ball ballCount at findShotSpot's spot, moving at shotSpeed along direction; above
/// builtInBallCount balls the run goes on with the exact engine from this state. Nothing
/// changes unless the outcome is Fired.
ShotOutcome shootBall(const Vector3& origin, const Vector3& direction, double minimumDistance);
