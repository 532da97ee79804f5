// Velocity arrows: a line from each ball's centre along its velocity, in one batch from a buffer
// that exists from the start. The fixed-function frame draws them through
// velocity_arrows_fixed.cpp, the ES frame through its own program.
#pragma once

#include "geometry/vector3.h"

/// While non-zero drawFrame draws the arrows.
inline int velocityArrowsShown = 0;

/// How far an arrow reaches beyond the ball's surface for each unit of speed: the built-in
/// scene's balls, mostly at 2 to 8 units per time unit, show 20 to 80 beyond their surface.
inline constexpr double arrowLengthPerSpeed = 10.0;

/// For each ball of 0 .. count - 1 that moves, the two ends of its arrow into vertices (x, y, z
/// of the centre p, then of p + unit(v) (20 + arrowLengthPerSpeed |v|), in single precision):
/// the part within the ball is hidden by its surface, so what shows is proportional to the
/// speed. A ball whose velocity is zero, invalid or not finite has none. vertices holds 6 floats
/// for each of the count balls. Returns the number of arrows written.
int fillVelocityArrows(const Vector3* positions, const Vector3* velocities, int count,
                       float* vertices);

/// fillVelocityArrows for the scene's balls (at most maxBalls) into one array that holds every
/// ball's arrow from the start, shared by both frames; vertices is set to it. Returns the number
/// of arrows.
int fillSceneVelocityArrows(const float*& vertices);

/// Draws the arrows of the scene's ballCount balls as one batch of lines, unlit, untextured and
/// depth-tested, from a vertex array that holds maxBalls arrows from the start; leaves lighting
/// and texturing as they were, the colour white and no client array enabled. Allocates nothing
/// of its own.
void drawVelocityArrows();
