/*
 * Camera placement for the scene. startViewFor frames a stack above the room when one rises past
 * it, and sceneViewFrame rebuilds each frame's camera in scene coordinates. sceneRayThroughPixel
 * casts the pointer's ray from that camera.
 */
#include "render/scene_view.h"

#include <cmath>

#include "physics/scene.h"

namespace {

constexpr double roomHalf = 320.0;
constexpr double ballRadius = 20.0;
// Room around what is framed, as a fraction of its half height.
constexpr double margin = 1.05;

} // namespace

// Example: top 600 gives framedTop 620, halfHeight 493.5, middle 150 and eyeZ ≈ 1378. The farthest
// corner is ≈ 1791 away, so the far plane is ≈ 1881.
StartView startViewFor(double top) {
    const double framedTop = std::fmin(top + ballRadius, highestFramed);
    // The negated test also sends a NaN top to the built-in view.
    if (!(framedTop > roomHalf)) {
        return {Vector3(0.0, -50.0, 1000.0), 1700.0};
    }
    const double halfHeight = (framedTop + roomHalf) / 2.0 * margin;
    const double middle = (framedTop - roomHalf) / 2.0;
    const double eyeZ = roomHalf + halfHeight / halfViewTangent;
    // The farthest framed corner: the back wall's bottom or top edge, beside.
    const double down = std::fmax(middle + roomHalf, framedTop - middle);
    const double farthest =
        std::sqrt((eyeZ + roomHalf) * (eyeZ + roomHalf) + down * down + roomHalf * roomHalf);
    return {Vector3(0.0, middle, eyeZ), std::fmax(1700.0, farthest * margin)};
}

// With no ball the floor's height, -320, is returned.
double highestBallCentre() {
    double top = -roomHalf;
    for (int i = 0; i < ballCount; ++i) {
        top = std::fmax(top, ballPositions[i].y());
    }
    return top;
}

ViewFrame sceneViewFrame() {
    const Vector3 up(0.0, 1.0, 0.0);
    ViewFrame frame;
    if (followBall != 0) {
        // A default ViewFrame is returned, which callers must not rely on.
        if (ballCount < 1) {
            return frame;
        }
        const Vector3& ball = ballPositions[0];
        frame = lookAtFrame(ball + Vector3(250.0, 250.0, 0.0), ball + ballVelocities[0], up);
    } else {
        frame = lookAtFrame(cameraPosition, cameraPosition + cameraDirection, up);
    }
    // The scene's turn is undone here, so the frame is in scene coordinates.
    return turnedAboutY(frame, sceneAngle);
}

bool sceneRayThroughPixel(int width, int height, int x, int y, Ray3& ray) {
    return pixelRay(sceneViewFrame(), halfViewTangent, width, height, x, y, ray);
}
