// What the free camera sees at start: the built-in view, or for a scene stacked above the room
// a view that takes in the room and the stack above it.
#pragma once

#include "geometry/vector3.h"

/// The far plane of the projection (scene units). The built-in scene's 1700 unless a start view
/// asked for more.
inline double farPlane = 1700.0;

/// The free camera's start position (looking along -z, as always) and the far plane it needs.
struct StartView {
    Vector3 camera;
    double farPlane;
};

/// Highest point of the framed stack: above it the stack runs out of the top of the view.
inline constexpr double highestFramed = 2500.0;

/// For balls whose highest centre is at top: the built-in view (0, -50, 1000) with far plane 1700
/// while they stay below the top of the room; otherwise the eye straight in front of the room, as
/// high as the middle of the room and the stack (framed up to highestFramed), just far enough
/// back for a 50 degree view to take in both with a margin, and the far plane past the room's
/// far corners.
StartView startViewFor(double top);

/// The highest ball centre of the scene (y); the floor's height when there is no ball.
double highestBallCentre();
