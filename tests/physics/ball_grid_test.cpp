// The grid's two promises: balls whose cells lie more than cellReach apart cannot touch, and a
// centre can reach no surface that its cell's mask leaves out. And any value gives a cell.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "physics/ball_grid.h"
#include "physics/scene.h"

namespace {

int cellGap(const Cell& a, const Cell& b) {
    const int dx = std::abs(a.x - b.x);
    const int dz = std::abs(a.z - b.z);
    const long long dr = std::llabs(static_cast<long long>(a.row) - b.row);
    return static_cast<int>(std::max<long long>({dx, dz, dr}));
}

TEST(BallGrid, BallsInCellsBeyondReachAreMoreThan40Apart) {
    // Pairs of points 40 apart, anywhere in and around the room and far above it, in random
    // directions: their cells are never further apart than the reach.
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> across(-400, 400);
    std::uniform_real_distribution<double> up(-400, 30000);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int n = 0; n < 200000; ++n) {
        const Coords p{across(rng), up(rng), across(rng)};
        Coords d{unit(rng), unit(rng), unit(rng)};
        const double length = std::sqrt(dot(d, d));
        if (length < 1e-3) {
            continue;
        }
        const Coords q{p.x + 40 * d.x / length, p.y + 40 * d.y / length, p.z + 40 * d.z / length};
        ASSERT_LE(cellGap(cellOf(p), cellOf(q)), cellReach) << n;
    }
    // And along the axes, right at the faces.
    for (int k = -2; k < 34; ++k) {
        const double face = gridOrigin + k * cellSize;
        ASSERT_LE(cellGap(cellOf({face, 0, 0}), cellOf({face + 40, 0, 0})), cellReach) << k;
        ASSERT_LE(cellGap(cellOf({0, face, 0}), cellOf({0, face + 40, 0})), cellReach) << k;
    }
}

TEST(BallGrid, AnyValueHasACell) {
    const double big = std::numeric_limits<double>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Coords p : {Coords{big, big, big}, Coords{-big, -big, -big}, Coords{nan, nan, nan},
                           Coords{inf, -inf, inf}, Coords{1e12, -1e12, 0}}) {
        const Cell cell = cellOf(p);
        EXPECT_GE(cell.x, 0);
        EXPECT_LT(cell.x, gridColumns);
        EXPECT_GE(cell.z, 0);
        EXPECT_LT(cell.z, gridColumns);
        EXPECT_GE(cell.row, -rowLimit);
        EXPECT_LE(cell.row, rowLimit);
        EXPECT_GE(cellSlot(cell), 0);
        EXPECT_LT(cellSlot(cell), gridSlots);
    }
    // Rows far apart share a list, rows next to each other do not.
    const Cell low = cellOf({0, 0, 0});
    Cell far = low;
    far.row += gridLayers;
    EXPECT_EQ(cellSlot(low), cellSlot(far));
    Cell next = low;
    next.row += 1;
    EXPECT_NE(cellSlot(low), cellSlot(next));
}

double distanceToSurface(int s, const Coords& p) {
    if (s < planeCount || s >= firstBackstop) {
        const BoundaryPlane plane =
            s < planeCount ? planes[s] : backstopOf(planes[s - firstBackstop]);
        return std::fabs((plane.normal.x() * (p.x - plane.point.x()) +
                          plane.normal.y() * (p.y - plane.point.y())) +
                         plane.normal.z() * (p.z - plane.point.z()));
    }
    const Pillar& pillar = pillars[s - planeCount];
    const Vector3 w = Vector3(p.x, p.y, p.z) - pillar.point;
    return std::fabs((w - pillar.direction * dot(w, pillar.direction)).length() - pillar.radius);
}

TEST(BallGrid, EverySurfaceWithinReachOfACellIsInItsMask) {
    // A centre can meet a surface before it leaves its cell only where the surface passes
    // through the cell: near every surface, the cell of a point on it must name it.
    setUpSceneValues();
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> across(-400, 400);
    std::uniform_real_distribution<double> up(-400, 800);
    int near = 0;
    for (int n = 0; n < 400000; ++n) {
        const Coords p{across(rng), up(rng), across(rng)};
        const std::uint16_t mask = surfacesNear(cellOf(p));
        for (int s = 0; s < surfaceCount; ++s) {
            if (distanceToSurface(s, p) < 0.5) {
                ++near;
                ASSERT_NE(mask & (1u << s), 0u)
                    << "surface " << s << " at " << p.x << " " << p.y << " " << p.z;
            }
        }
    }
    EXPECT_GT(near, 1000);
    // And a cell in the middle of the room, well above everything but the upright pillar's
    // reach, names nothing.
    EXPECT_EQ(surfacesNear(cellOf({-150, 600, 150})), 0);
}

} // namespace
