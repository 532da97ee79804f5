/*
 * Runs hitPlane and hitPillar over tables of fixed paths. Each table entry holds an origin, a
 * direction and an optional expected result, where an empty result means the call must report a
 * miss. Before each call the outputs are set to sentinel values. A miss is checked to leave them
 * unchanged, and a hit is checked for distance and normal, plus the hit point and a unit-length
 * normal for pillars. A separate test checks an oblique path by geometric properties instead of
 * fixed numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "physics/hit_tests.h"

namespace {

// The floor lies at y = -300 with an upward normal, so a path from the origin straight down meets
// it at distance 300.
const BoundaryPlane floorPlane{Vector3(0, -300, 0), Vector3(0, 1, 0)};
// Radius 80 around the y axis, so a path along -x from x = 200 first meets the surface at x = 80,
// which is distance 120.
const Pillar upright{Vector3(0, 0, 0), Vector3(0, 1, 0), 80.0};
// The axis through (-200, 0, 0) tilts 45 degrees in the y-z plane. A path along y through that
// point gets |y| / sqrt(2) away from the axis, so it reaches radius 50 at y = 50 * sqrt(2).
const Pillar slanted{Vector3(-200, 0, 0), unit(Vector3(0, 1, 1)), 50.0};

// What the outputs hold before a test; a miss must leave them so.
const double untouchedDistance = -12345.0;
// A vector sentinel: a component still equal to 7 after a miss shows the output was never written.
const Vector3 untouchedVector(7, 7, 7);

// The expected hit: distance along the path, unit surface normal and hit point.
struct Expected {
    double distance;
    Vector3 normal;
    Vector3 point;
};

// Compares each component separately within an absolute 1e-9, so rounding in computed values such
// as 50 * sqrt(2) does not fail the check.
void expectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-9);
}

// Exact equality with the sentinels: a miss may not write the outputs at all, not even with a
// similar value. It is also called with the hit point in place of the normal.
void expectUntouched(double distance, const Vector3& normal) {
    EXPECT_EQ(distance, untouchedDistance);
    EXPECT_EQ(normal.x(), 7.0);
    EXPECT_EQ(normal.y(), 7.0);
    EXPECT_EQ(normal.z(), 7.0);
}

// An empty distance means the path must miss the floor plane.
struct PlaneCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    std::optional<double> distance;
};

// gtest calls PrintTo to show a parameter in failure output. Printing only the name keeps the
// output to the case label instead of raw bytes.
void PrintTo(const PlaneCase& c, std::ostream* out) {
    *out << c.name;
}

class HitPlaneTest : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(HitPlaneTest, DistanceAndNormalOrMiss) {
    const PlaneCase& c = GetParam();
    double distance = untouchedDistance;
    Vector3 normal = untouchedVector;
    const bool hit = hitPlane(floorPlane, c.origin, c.direction, distance, normal);
    // ASSERT ends the test on a wrong hit-or-miss verdict, before the code below dereferences the
    // optional distance.
    ASSERT_EQ(hit, c.distance.has_value());
    if (!hit) {
        expectUntouched(distance, normal);
        return;
    }
    EXPECT_NEAR(distance, *c.distance, 1e-12);
    // The stored normal, whichever side the path comes from.
    EXPECT_EQ(normal.x(), 0.0);
    // Exact equality: the normal is the plane's stored (0, 1, 0), also for the FromBehind case,
    // whose path starts below the plane.
    EXPECT_EQ(normal.y(), 1.0);
    EXPECT_EQ(normal.z(), 0.0);
    EXPECT_TRUE(normal.isGeneral());
}

// Worked cases: FromBehind starts at y = -400 moving up and hits at 100. JustBeyondMovingAway
// starts 5e-9 past the plane and still hits, at -5e-9, while 1e-7 past is a miss. SlopeAtTolerance
// starts 1 below with D.N = 1e-8, giving 1 / 1e-8 = 1e8.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitPlaneTest,
    ::testing::Values(
        PlaneCase{"Down", Vector3(0, 0, 0), Vector3(0, -1, 0), 300.0},
        PlaneCase{"Parallel", Vector3(0, 0, 0), Vector3(1, 0, 0), std::nullopt},
        PlaneCase{"OnPlaneMovingAway", Vector3(0, -300, 0), Vector3(0, 1, 0), 0.0},
        PlaneCase{"OnPlaneMovingIn", Vector3(0, -300, 0), Vector3(0, -1, 0), 0.0},
        PlaneCase{"JustBeyondMovingAway", Vector3(0, -300 + 5e-9, 0), Vector3(0, 1, 0), -5e-9},
        PlaneCase{"TooFarBeyond", Vector3(0, -300 + 1e-7, 0), Vector3(0, 1, 0), std::nullopt},
        PlaneCase{"FromBehind", Vector3(0, -400, 0), Vector3(0, 1, 0), 100.0},
        PlaneCase{"AwayFromBehind", Vector3(0, -400, 0), Vector3(0, -1, 0), std::nullopt},
        // |D.N| of exactly 1e-8 is not parallel; just below it is.
        PlaneCase{"SlopeAtTolerance", Vector3(0, -301, 0), Vector3(1, 1e-8, 0), 1e8},
        PlaneCase{"SlopeBelowTolerance", Vector3(0, -301, 0), Vector3(1, 0.99e-8, 0), std::nullopt},
        PlaneCase{"ZeroDirection", Vector3(0, 0, 0), unit(Vector3(0, 1e-9, 0)), std::nullopt},
        // The kernel's rules for Invalid: the offset to the plane is the Invalid zero vector,
        // whose dot product is 0, so the hit lies at the origin; an Invalid direction is
        // parallel to everything.
        PlaneCase{"InvalidOrigin", Vector3(), Vector3(0, -1, 0), 0.0},
        PlaneCase{"InvalidDirection", Vector3(0, 0, 0), Vector3(), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A pointer, so each case can use either shared pillar.
struct PillarCase {
    const char* name;
    const Pillar* pillar;
    Vector3 origin;
    Vector3 direction;
    std::optional<Expected> expected;
};

void PrintTo(const PillarCase& c, std::ostream* out) {
    *out << c.name;
}

class HitPillarTest : public ::testing::TestWithParam<PillarCase> {};

TEST_P(HitPillarTest, DistanceNormalAndPointOrMiss) {
    const PillarCase& c = GetParam();
    double distance = untouchedDistance;
    Vector3 normal = untouchedVector;
    Vector3 point = untouchedVector;
    const bool hit = hitPillar(*c.pillar, c.origin, c.direction, distance, normal, point);
    // As in the plane test, a wrong verdict stops here before the expected value is dereferenced.
    ASSERT_EQ(hit, c.expected.has_value());
    if (!hit) {
        expectUntouched(distance, normal);
        // The distance check repeats the one above. What matters on this line is the point
        // sentinel.
        expectUntouched(distance, point);
        return;
    }
    EXPECT_NEAR(distance, c.expected->distance, 1e-9);
    expectNear(normal, c.expected->normal);
    expectNear(point, c.expected->point);
    EXPECT_TRUE(normal.isNormalized());
}

// Worked cases: Grazing runs along z = 80 and touches (0, 0, 80) after 200, while 80.001 misses.
// ExitFromInside starts on the axis and returns the exit at 80 with the outward normal +x, so the
// normal points with the path. BothRootsBehind has both crossings at negative distance.
// SlantedAlongYz starts at y = 100 and hits at y = 50 * sqrt(2), giving distance 100 - 70.71.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitPillarTest,
    ::testing::Values(
        PillarCase{"Entry", &upright, Vector3(200, 0, 0), Vector3(-1, 0, 0),
                   Expected{120, Vector3(1, 0, 0), Vector3(80, 0, 0)}},
        PillarCase{"Grazing", &upright, Vector3(200, 0, 80), Vector3(-1, 0, 0),
                   Expected{200, Vector3(0, 0, 1), Vector3(0, 0, 80)}},
        PillarCase{"JustOutsideGrazing", &upright, Vector3(200, 0, 80.001), Vector3(-1, 0, 0),
                   std::nullopt},
        PillarCase{"ExitFromInside", &upright, Vector3(0, 0, 0), Vector3(1, 0, 0),
                   Expected{80, Vector3(1, 0, 0), Vector3(80, 0, 0)}},
        // The caller drops this one: the ball leaves the surface it is on.
        PillarCase{"OnSurfaceMovingOut", &upright, Vector3(80, 0, 0), Vector3(1, 0, 0),
                   Expected{0, Vector3(1, 0, 0), Vector3(80, 0, 0)}},
        PillarCase{"BothRootsBehind", &upright, Vector3(200, 0, 0), Vector3(1, 0, 0), std::nullopt},
        PillarCase{"ParallelInside", &upright, Vector3(10, 0, 0), Vector3(0, 1, 0), std::nullopt},
        PillarCase{"ParallelOutside", &upright, Vector3(200, 0, 0), Vector3(0, -1, 0),
                   std::nullopt},
        PillarCase{"ZeroDirection", &upright, Vector3(200, 0, 0), unit(Vector3(1e-9, 0, 0)),
                   std::nullopt},
        // Oblique to the path: the chord is longer than the radius suggests.
        PillarCase{"Slanted", &slanted, Vector3(0, 0, 0), Vector3(-1, 0, 0),
                   Expected{150, Vector3(1, 0, 0), Vector3(-150, 0, 0)}},
        PillarCase{"SlantedAlongYz", &slanted, Vector3(-200, 100, 0), Vector3(0, -1, 0),
                   Expected{100 - 50 * 1.4142135623730951, unit(Vector3(0, 1, -1)),
                            Vector3(-200, 50 * 1.4142135623730951, 0)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HitPillarTest, ObliquePathHitsTheSurfaceAtTheRadius) {
    // A path that crosses the axis at an angle: the hit point lies on the cylinder.
    const Vector3 origin(300, 40, -120);
    // Not parallel to the axis and not aimed at it, so both roots of the quadratic matter.
    const Vector3 direction = unit(Vector3(-3, -1, 2));
    double distance = 0;
    Vector3 normal;
    Vector3 point;
    ASSERT_TRUE(hitPillar(upright, origin, direction, distance, normal, point));
    // For the upright pillar the distance from the axis is the x-z length, which must equal the
    // radius 80.
    EXPECT_NEAR(std::hypot(point.x(), point.z()), 80.0, 1e-9);
    // The returned point must agree with the returned distance along the path.
    expectNear(point, origin + direction * distance);
    // On the upright pillar the normal is the radial direction, which is the hit point with y
    // dropped, normalised.
    expectNear(normal, unit(Vector3(point.x(), 0, point.z())));
    // The path starts outside and enters, so the outward normal faces against the direction.
    EXPECT_LT(dot(direction, normal), 0.0);
}

} // namespace
