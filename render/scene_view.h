// What the free camera sees at start: the built-in view, or for a scene stacked above the room
// a view that takes in the room and the stack above it. And the camera each frame is drawn from,
// in the scene's own frame, for what the pointer points at.
#pragma once

#include "geometry/vector3.h"
#include "geometry/view_ray.h"

/// The far plane of the projection (scene units). The built-in scene's 1700 unless a start view
/// asked for more.
inline double farPlane = 1700.0;

/// tan(25 degrees): half the projection's vertical field of view of 50 degrees.
inline constexpr double halfViewTangent = 0.46630765815499858;

/// The camera drawFrame places, in the scene's own frame (the scene turn sceneAngle undone): the
/// free camera's eye at cameraPosition looking along cameraDirection, or the follow camera's eye
/// at ball 0 + (250, 250, 0) looking at ball 0 + its velocity; up (0, 1, 0). Not valid when the
/// follow camera has no ball to follow or looks straight up or down.
ViewFrame sceneViewFrame();

/// The ray through pixel (x, y), counted from the top-left, of a width x height viewport that
/// the projection fills, from sceneViewFrame's camera. False when there is none.
bool sceneRayThroughPixel(int width, int height, int x, int y, Ray3& ray);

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
