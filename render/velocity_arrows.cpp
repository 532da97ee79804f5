/*
 * Packs the two line ends of each moving ball's velocity arrow contiguously, skipping balls it
 * cannot draw; the scene variant fills one static array sized for maxBalls.
 */
#include "render/velocity_arrows.h"

#include <cmath>

#include "physics/scene.h"

namespace {

constexpr double ballRadius = 20.0;

// Two ends of three floats for each ball the scene can hold.
float arrowVertices[maxBalls * 6];

} // namespace

int fillVelocityArrows(const Vector3* positions, const Vector3* velocities, int count,
                       float* vertices) {
    int arrows = 0;
    for (int k = 0; k < count; ++k) {
        const Vector3& p = positions[k];
        const Vector3& v = velocities[k];
        const double speed = v.length();
        // Written as !(speed > 0.0) so a NaN length is skipped along with zero, which would divide
        // by zero below.
        if (!(speed > 0.0) || !std::isfinite(speed) || !p.isValid()) {
            continue;
        }
        // Scaling v by this puts the far end 20 + 10|v| from the centre: v = (3, 4, 0) gives speed
        // 5, reach (20 + 50) / 5 = 14, and an end 70 away, 50 beyond the surface.
        const double reach = (ballRadius + arrowLengthPerSpeed * speed) / speed;
        float* end = vertices + 6 * arrows;
        end[0] = static_cast<float>(p.x());
        end[1] = static_cast<float>(p.y());
        end[2] = static_cast<float>(p.z());
        end[3] = static_cast<float>(p.x() + v.x() * reach);
        end[4] = static_cast<float>(p.y() + v.y() * reach);
        end[5] = static_cast<float>(p.z() + v.z() * reach);
        ++arrows;
    }
    return arrows;
}

int fillSceneVelocityArrows(const float*& vertices) {
    vertices = arrowVertices;
    const int count = ballCount < maxBalls ? ballCount : maxBalls;
    return fillVelocityArrows(ballPositions, ballVelocities, count, arrowVertices);
}
