// A ball the user holds. Gravity does not pull it, and before each call of the step it is aimed
// at a target so that it gets there by the call's end, no faster than heldSpeedCap; within the
// call it meets balls and surfaces as any ball does. While the scene stands still it can be moved
// alone, stopping at whatever it touches.
#pragma once

#include "geometry/vector3.h"

/// The held ball's index, or -1 while none is held. Both engines leave it out of the gravity
/// step; the exact engine takes it in afresh on every call.
inline int heldBall = -1;

/// Fastest a held ball is aimed (scene units per time unit): about three times the fastest
/// speed of the built-in scene (12.9 over its first 100,000 calls, 15.6 over a million).
inline constexpr double heldSpeedCap = 40.0;

/// Highest a held ball is taken: as high as a scene file may place a centre.
inline constexpr double heldCeiling = 1000000.0;

/// The velocity that carries a centre from position to target in step time units:
/// (target - position) / step, shortened to cap when longer. The zero vector when step is at or
/// below zeroTolerance (the step moves nothing) or a value is not finite.
Vector3 aimVelocity(const Vector3& position, const Vector3& target, double step, double cap);

/// target moved onto the room's side of every plane (along the plane's normal), and no higher
/// than heldCeiling: a held ball is never pulled through a wall or the floor. The room is open
/// above, so a target over the walls stays there.
Vector3 keptInRoom(const Vector3& target);

/// Moves ball k alone in a straight line toward target, stopping where it would first touch
/// another ball (centres 40 apart and closing) or reach a plane or a pillar from its free side
/// (the contact rules of the exact engine); other balls and time stand still. Its velocity is
/// left as it is. Returns the fraction of the way it went, from 0 (held where it is) to 1.
double moveAlone(int k, const Vector3& target);
