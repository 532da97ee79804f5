// When a moving centre meets another or a surface: the roots, the one-way surfaces, and what
// counts as no contact (passing by, a graze, an approach at rounding level).
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "physics/contact_times.h"
#include "physics/scene.h"

namespace {

struct PairCase {
    const char* name;
    Coords dp;
    Coords dv;
    double expected; // never for no contact
};

void PrintTo(const PairCase& c, std::ostream* out) {
    *out << c.name;
}

class PairContactTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairContactTest, Time) {
    const PairCase& c = GetParam();
    // Speeds of the order of the relative velocity.
    const double speeds2 = dot(c.dv, c.dv) + 1.0;
    const double t = pairContactTime(c.dp, c.dv, speeds2);
    if (c.expected == never) {
        EXPECT_EQ(t, never);
    } else {
        EXPECT_NEAR(t, c.expected, 1e-12);
        // Centres that start apart are 40 apart at that time.
        const Coords at{c.dp.x + c.dv.x * t, c.dp.y + c.dv.y * t, c.dp.z + c.dv.z * t};
        if (dot(c.dp, c.dp) >= 1600.0) {
            EXPECT_NEAR(std::sqrt(dot(at, at)), 40.0, 1e-12);
        }
    }
    // Seen from the other ball, the same.
    EXPECT_EQ(pairContactTime({-c.dp.x, -c.dp.y, -c.dp.z}, {-c.dv.x, -c.dv.y, -c.dv.z}, speeds2),
              t);
}

const double root3 = std::sqrt(3.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, PairContactTest,
    ::testing::Values(PairCase{"HeadOn", {100, 0, 0}, {-200, 0, 0}, 0.3},
                      // Offset by 20 across: the line of centres at 30 degrees when they touch.
                      PairCase{"Glancing", {100, 20, 0}, {-100, 0, 0}, 1.0 - 0.2 * root3},
                      PairCase{"TouchingAndClosing", {40, 0, 0}, {-1, 0, 0}, 0.0},
                      PairCase{"OverlappingAndClosing", {10, 0, 0}, {-1, 0, 0}, 0.0},
                      PairCase{"TouchingAndParting", {40, 0, 0}, {1, 0, 0}, never},
                      PairCase{"OverlappingAndParting", {10, 0, 0}, {1, 0, 0}, never},
                      PairCase{"Parting", {100, 0, 0}, {1, 0, 0}, never},
                      PairCase{"PassingBy", {100, 50, 0}, {-100, 0, 0}, never},
                      PairCase{"SameVelocity", {40, 0, 0}, {0, 0, 0}, never},
                      PairCase{"SameCentre", {0, 0, 0}, {-1, 0, 0}, never},
                      // Closing at 1e-7 of the speed across when they touch: a graze, no contact.
                      PairCase{"Graze", {100, 40 * (1 - 5e-15), 0}, {-100, 0, 0}, never},
                      // Touching, closing at 1e-16 against speeds of 1: rounding, no contact.
                      PairCase{"RoundingLevelApproach", {40, 0, 0}, {-1e-16, 0, 0}, never},
                      PairCase{"TooFarToBeNumbers", {1e300, 0, 0}, {-1e300, 0, 0}, never}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContactTimes, ASlowButRealApproachIsAContact) {
    // Closing at 1e-9, with speeds of 1e-9: far above rounding, and straight on.
    EXPECT_NEAR(pairContactTime({41, 0, 0}, {-1e-9, 0, 0}, 2e-18), 1e9, 1);
}

class SurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override { setUpSceneValues(); }
};

struct SurfaceCase {
    const char* name;
    int surface; // 0..4 planes, 5..7 pillars, 8..12 backstops
    Coords p;
    Coords v;
    double expected;
};

void PrintTo(const SurfaceCase& c, std::ostream* out) {
    *out << c.name;
}

class SurfaceContactTest : public SurfaceTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(SurfaceContactTest, Time) {
    const SurfaceCase& c = GetParam();
    const int s = c.surface;
    const double t =
        s < planeCount ? planeContactTime(planes[s], c.p, c.v)
        : s < planeCount + pillarCount
            ? pillarContactTime(pillars[s - planeCount], c.p, c.v)
            : planeContactTime(backstopOf(planes[s - planeCount - pillarCount]), c.p, c.v);
    if (c.expected == never) {
        EXPECT_EQ(t, never);
    } else {
        EXPECT_NEAR(t, c.expected, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SurfaceContactTest,
    ::testing::Values(
        SurfaceCase{"FloorFromAbove", 0, {0, -250, 0}, {0, -100, 0}, 0.5},
        SurfaceCase{"FloorWhileRising", 0, {0, -250, 0}, {0, 100, 0}, never},
        SurfaceCase{"AlongTheFloor", 0, {0, -300, 0}, {100, 0, 0}, never},
        SurfaceCase{"OnTheFloorFalling", 0, {0, -300, 0}, {0, -1, 0}, 0.0},
        SurfaceCase{"JustBeyondTheFloorFalling", 0, {0, -300 - 5e-9, 0}, {0, -1, 0}, 0.0},
        // One-way: further beyond, the ball is outside and the floor lets it be.
        SurfaceCase{"WellBeyondTheFloorFalling", 0, {0, -300 - 2e-8, 0}, {0, -1, 0}, never},
        SurfaceCase{"BackWallFromBehind", 4, {0, 0, -350}, {0, 0, 100}, never},
        // Behind the back wall, moving away: its backstop, 50 out less 1e-6, turns it back.
        SurfaceCase{"BackstopBehindTheBackWall", 12, {0, 0, -330}, {0, 0, -10}, 1.9999999},
        SurfaceCase{"BackstopFromBeyondIt", 12, {0, 0, -400}, {0, 0, -10}, never},
        SurfaceCase{"UprightPillarHeadOn", 5, {200, 0, 0}, {-100, 0, 0}, 1.2},
        // A path that grazes the pillar: no contact.
        SurfaceCase{"UprightPillarGrazed", 5, {200, 0, 80}, {-100, 0, 0}, never},
        SurfaceCase{"UprightPillarFromInside", 5, {0, 0, 0}, {100, 0, 0}, never},
        SurfaceCase{"UprightPillarOnItsSurfaceMovingIn", 5, {80, 0, 0}, {-1, 0, 0}, 0.0},
        SurfaceCase{"AlongThePillarAxis", 5, {100, 0, 0}, {0, -100, 0}, never},
        // Falling at 1e7, 2e-5 off the axis direction: meets the surface 20 to the side.
        SurfaceCase{"NearlyAlongTheAxis", 5, {0, 5e6, -100}, {0, -1e7, 200}, 0.1},
        // The lying pillar, from above at its crest.
        SurfaceCase{"LyingPillarFromAbove", 6, {200, -200, 50}, {0, -10, 0}, 2.0},
        // The slanted pillar, straight across its axis.
        SurfaceCase{"SlantedPillarAcross", 7, {-100, 0, 0}, {-10, 0, 0}, 5.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SurfaceTest, PillarRadialPointsOutOfTheAxis) {
    const Coords n = pillarRadial(pillars[2], {-150, 10, 10});
    EXPECT_NEAR(n.x, 1.0, 1e-15);
    EXPECT_NEAR(n.y, 0.0, 1e-15);
    EXPECT_NEAR(n.z, 0.0, 1e-15);
    const Coords onAxis = pillarRadial(pillars[0], {0, 50, 0});
    EXPECT_EQ(dot(onAxis, onAxis), 0.0) << "no direction on the axis";
}

} // namespace
