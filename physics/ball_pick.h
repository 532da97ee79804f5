// The ball under the pointer: the nearest one the ray through the pixel meets, as drawn (radius
// 20), unless a drawn wall, the floor or a pillar hides it.
#pragma once

#include "geometry/vector3.h"

/// A picked ball and how far along the ray its surface lies; ball -1 when nothing was picked.
struct BallPick {
    int ball = -1;
    double distance = 0.0;
};

/// Radius balls are drawn with.
inline constexpr double drawnBallRadius = 20.0;

/// The nearest of the first ballCount balls whose drawn sphere the ray (origin, direction of unit
/// length) enters at a distance of 0 or more, unless a surface drawn in front of it lies nearer:
/// a wall or the floor seen from the room's side (the collision plane 20 further out, within
/// the room's 640 x 640 faces) or a pillar's tube seen from outside (20 thinner than its
/// collision radius, 500 along its axis either way). A ball around the origin is seen from
/// inside, as nothing: it is not picked. Reads the scene's balls, planes and pillars.
BallPick pickBall(const Vector3& origin, const Vector3& direction);
