#include "physics/scene_generator.h"

#include <cmath>

#include "physics/scene.h"
#include "physics/surface_side.h"

namespace {

// SplitMix64: small, fast, and the same sequence on every compiler and library.
struct Draws {
    std::uint64_t state;

    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    /// Uniform in [0, 1), in steps of 2^-53.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    /// Uniform in [low, high).
    double between(double low, double high) { return low + (high - low) * unit(); }

    /// A direction uniform over the sphere: a point uniform in the unit ball, scaled out. No
    /// trigonometry, whose last bit differs between libraries.
    Vector3 direction() {
        for (;;) {
            const double x = between(-1.0, 1.0);
            const double y = between(-1.0, 1.0);
            const double z = between(-1.0, 1.0);
            const double squared = (x * x + y * y) + z * z;
            if (squared <= 1.0 && squared >= 1e-4) {
                const double length = std::sqrt(squared);
                return Vector3(x / length, y / length, z / length);
            }
        }
    }
};

// Lattice points per axis across the room: centres from -286 to 286, 14 of them, so that a
// jittered centre stays 13 inside every wall plane and the floor.
constexpr int latticeSide = 14;
constexpr double latticeStart = -286.0;
// Clearance from a pillar's collision surface and from the built-in balls.
constexpr double pillarClearance = 2.0;
constexpr double ballClearance = 42.0;

bool clearOfPillars(const Vector3& p) {
    for (const Pillar& pillar : pillars) {
        if (pillarSide(pillar, p) < pillarClearance) {
            return false;
        }
    }
    return true;
}

bool clearOfBuiltIn(const Vector3& p) {
    for (int k = 0; k < builtInBallCount; ++k) {
        if (p.distance(ballPositions[k]) < ballClearance) {
            return false;
        }
    }
    return true;
}

} // namespace

void placeBalls(int count, std::uint64_t seed) {
    count = count < 1 ? 1 : (count > maxBalls ? maxBalls : count);
    setUpSceneValues();
    if (count <= builtInBallCount) {
        ballCount = count;
        return;
    }

    Draws draws{seed};
    int placed = builtInBallCount;
    // Layer by layer from the floor up; the room has no ceiling, so there is always a next one.
    for (int layer = 0; placed < count; ++layer) {
        const double y = latticeStart + generatedSpacing * layer;
        for (int row = 0; row < latticeSide && placed < count; ++row) {
            for (int column = 0; column < latticeSide && placed < count; ++column) {
                // One draw a statement: the order in which a call's arguments are evaluated
                // differs between compilers. z, y, x is the order the scenes were first made in.
                const double jitterZ = draws.between(-generatedJitter, generatedJitter);
                const double jitterY = draws.between(-generatedJitter, generatedJitter);
                const double jitterX = draws.between(-generatedJitter, generatedJitter);
                const Vector3 spot(latticeStart + generatedSpacing * column + jitterX, y + jitterY,
                                   latticeStart + generatedSpacing * row + jitterZ);
                if (!clearOfPillars(spot) || !clearOfBuiltIn(spot)) {
                    continue;
                }
                const Vector3 direction = draws.direction();
                const double speed = draws.between(generatedSpeedLow, generatedSpeedHigh);
                ballPositions[placed] = spot;
                ballVelocities[placed] = direction * speed;
                ++placed;
            }
        }
    }
    ballCount = count;
}
