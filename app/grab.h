// Reaching into the scene with the mouse: a left press on a ball holds it, each step aims it at
// the point under the pointer on the plane that faces the camera through its centre, and letting
// go throws it with the velocity it has lately moved at.
#pragma once

#include "geometry/vector3.h"

/// Where a held ball has been after each of its last steps: centre, simulated time and the
/// clock (ms), newest last, in a ring.
struct HoldTrail {
    static constexpr int capacity = 16;
    Vector3 positions[capacity];
    double times[capacity] = {};
    int clocks[capacity] = {};
    int count = 0;
    int next = 0;
};

/// How far back (ms) a throw looks: a pointer reports its moves some 10 ms apart and the scene
/// may step several times in between, when a ball that has reached the pointer stands still.
inline constexpr int throwWindowMs = 50;

/// Adds a note to the trail, dropping the oldest when it is full.
void noteHold(HoldTrail& trail, const Vector3& position, double time, int clock);

/// The velocity of a throw at clock now: from the oldest note at most throwWindowMs old (or the
/// one before the newest, when none but the newest is that recent) to the newest, the distance
/// over the simulated time between them, shortened to cap. The zero vector when no simulated time
/// passed between them (the scene stood still) or there are fewer than two notes.
Vector3 throwVelocity(const HoldTrail& trail, int now, double cap);

/// A left press at window pixel (x, y), from the top-left: holds the nearest ball drawn there and
/// returns true, or returns false when there is none (nothing changes).
bool grabBallAt(int x, int y);

/// The pointer moved to (x, y) while a ball is held.
void moveHeldPointer(int x, int y);

/// Before each idle call's step: aims the held ball at the point under the pointer on the plane
/// through its centre that faces the camera (kept in the room), to get there by the end of the
/// step at no more than heldSpeedCap. When the step will move nothing (none is made, or the time
/// step is at or below zeroTolerance) the ball is moved there alone instead, stopping at what it
/// touches, and holds still. Without a point (the plane lies behind the eye) it holds still.
void steerHeldBall(bool stepping);

/// After each idle call: notes where the held ball is, for the throw.
void noteHeldBall();

/// The left button came up: the held ball goes with throwVelocity and is no longer held.
void releaseHeldBall();

/// Lets go of the held ball without a throw (the scene is reset).
void dropHeldBall();
