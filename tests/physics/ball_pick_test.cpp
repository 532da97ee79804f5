// The ball under the pointer: the nearest the ray meets, as drawn, unless a wall, the floor or a
// pillar drawn in front of it hides it.
#include <gtest/gtest.h>

#include "physics/ball_pick.h"
#include "scene_fixture.h"

namespace {

using BallPickTest = SceneTest;

const Vector3 startEye(0, -50, 1000);

Vector3 toward(const Vector3& from, const Vector3& to) {
    return unit(to - from);
}

TEST_F(BallPickTest, NearestBallAlongTheRayAsDrawn) {
    ballCount = 3;
    ballPositions[0] = Vector3(100, 0, -100); // far
    ballPositions[1] = Vector3(100, 0, 100);  // near, on the same line from the eye below
    ballPositions[2] = Vector3(-100, 0, 150);
    const Vector3 eye(100, 0, 1000);
    const struct {
        const char* name;
        Vector3 origin, direction;
        int ball;
        double distance;
    } cases[] = {
        {"the nearer of two on the line, whatever their order", eye, {0, 0, -1}, 1, 880.0},
        {"just inside the rim", {-80.01, 0, 1000}, {0, 0, -1}, 2, -1.0},
        {"just past the rim", {-79.99, 0, 1000}, {0, 0, -1}, -1, 0.0},
        {"behind the eye", Vector3(100, 0, 170), {0, 0, 1}, -1, 0.0},
        // The eye inside ball 1 sees it from within, culled: the ball beyond it is picked.
        {"from inside a ball", Vector3(100, 0, 105), {0, 0, -1}, 0, 185.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BallPick pick = pickBall(c.origin, c.direction);
        EXPECT_EQ(pick.ball, c.ball);
        if (c.distance >= 0.0 && c.ball >= 0) {
            EXPECT_NEAR(pick.distance, c.distance, 1e-9);
        }
    }
}

TEST_F(BallPickTest, WhatIsDrawnInFrontHidesABall) {
    ballCount = 1;
    const struct {
        const char* name;
        Vector3 ball, eye;
        bool picked;
    } cases[] = {
        {"in the open room", {-150, -100, 0}, startEye, true},
        // Pillar 0 stands at the origin, 60 thick as drawn.
        {"behind the upright pillar", {0, -50, -200}, startEye, false},
        {"beside the upright pillar's tube", {-100, -50, -200}, startEye, true},
        // Ball 3's place, 50 behind the back wall: the wall faces the camera.
        {"behind the back wall, from the front", {-275, 300, -350}, startEye, false},
        {"above the back wall, from the front", {-275, 345, -350}, startEye, true},
        // From behind, the back wall shows its back, which is not drawn.
        {"behind the back wall, from behind", {-275, 300, -350}, {-275, 300, -1200}, true},
        {"under the floor, from above", {0, -400, 150}, {0, 500, 150}, false},
        {"over the room, from above", {150, 400, 150}, {150, 900, 150}, true},
        // The eye inside the tube of pillar 1 (along z at x = 200, y = -300): its inside is
        // not drawn.
        {"from inside a tube", {200, -300, -200}, {200, -300, 400}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ballPositions[0] = c.ball;
        EXPECT_EQ(pickBall(c.eye, toward(c.eye, c.ball)).ball, c.picked ? 0 : -1);
    }
}

TEST_F(BallPickTest, EveryBuiltInBallInViewIsPickedByARayThroughItsCentre) {
    for (int k = 0; k < ballCount; ++k) {
        SCOPED_TRACE(k);
        const BallPick pick = pickBall(startEye, toward(startEye, ballPositions[k]));
        // Ball 3 lies behind the back wall, balls 6 and 7 behind the upright pillar.
        if (k == 3 || k == 6 || k == 7) {
            EXPECT_EQ(pick.ball, -1);
            continue;
        }
        EXPECT_EQ(pick.ball, k);
        EXPECT_NEAR(pick.distance, ballPositions[k].distance(startEye) - 20.0, 1e-9);
    }
}

} // namespace
