// Frames drawn in a real window and read back: where the camera puts the balls, what shows
// through the culled near wall, the glow of a burst, and how bursts age.
#include "render/frame.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "physics/scene.h"
#include "physics/simulation.h"
#include "render/graphics.h"
#include "test_graphics_setup.h"
#include "test_window.h"

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// The window and scene are set up once for the whole suite. startSceneView runs before each test,
// so every test draws from it.
class Frame : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setUpSceneInTestWindow(images); }
    static void TearDownTestSuite() { images.leave(); }

    void SetUp() override { startSceneView(); }

    static inline ImageDirectory images;
};

// eye and target are passed to gluLookAt; angle is the scene's turn about y, in degrees.
struct View {
    double eye[3];
    double target[3];
    float angle;
};

// The camera built here from numbers, not from the scene, followed by the scene's turn.
std::array<GLdouble, 16> viewMatrix(const View& view) {
    // This relies on the modelview matrix being the current mode. Push and pop leave the live
    // matrix as it was, and the rotation applied after gluLookAt turns the scene in its own frame
    // before the camera sees it.
    std::array<GLdouble, 16> matrix{};
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(view.eye[0], view.eye[1], view.eye[2], view.target[0], view.target[1], view.target[2],
              0, 1, 0);
    glRotatef(view.angle, 0, 1, 0);
    glGetDoublev(GL_MODELVIEW_MATRIX, matrix.data());
    glPopMatrix();
    return matrix;
}

struct WindowPoint {
    int x, y;
};

// Uses the current projection and viewport, so it only agrees with a frame drawn under them.
// Window coordinates are truncated to ints, with y counted from the bottom of the viewport as in
// GL.
WindowPoint project(const std::array<GLdouble, 16>& view, double x, double y, double z) {
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0, wy = 0, wz = 0;
    gluProject(x, y, z, view.data(), projection, viewport, &wx, &wy, &wz);
    return {int(wx), int(wy)};
}

// The eye at z = 1000, looking straight down -z at height -50.
const View defaultView = {{0, -50, 1000}, {0, -50, 990}, 0.0f};

// The channels at index strong exceed the others by a clear margin; lighting scales colours, so
// only proportions are certain.
bool dominated(const Rgb& rgb, std::initializer_list<int> strong) {
    int weakest = 255;
    int strongest = 0;
    for (int c = 0; c < 3; ++c) {
        bool isStrong = false;
        for (int s : strong) {
            isStrong = isStrong || s == c;
        }
        if (isStrong) {
            weakest = std::min(weakest, int(rgb[c]));
        } else {
            strongest = std::max(strongest, int(rgb[c]));
        }
    }
    // For example, (150, 90, 80) with strong = {0}: the weakest strong channel is 150 and the
    // strongest of the rest is 90, and 150 >= 60 and 150 >= 130, so it counts as red.
    return weakest >= 60 && weakest >= strongest + 40;
}

bool isRed(const Rgb& rgb) {
    return dominated(rgb, {0});
}

std::string describe(const Rgb& rgb) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d)", rgb[0], rgb[1], rgb[2]);
    return text;
}

// drawFrame must leave the modelview equal to the camera built here from numbers. Each red ball
// projected through that camera must then read red.
TEST_F(Frame, BallsShowRedWhereTheCameraPutsThem) {
    const Vector3 ball0(199, 180, 10);
    const struct {
        const char* name;
        int follow;
        View view;
        std::initializer_list<int> redBalls; // balls 0 and 9 are red
    } cases[] = {
        {"free camera", 0, defaultView, {0, 9}},
        {"free camera, scene turned", 0, {{0, -50, 1000}, {0, -50, 990}, 30.0f}, {0, 9}},
        {"free camera moved", 0, {{0, -50, 800}, {0, -50, 790}, 0.0f}, {0, 9}},
        {"follow camera",
         1,
         {{ball0.x() + 250, ball0.y() + 250, ball0.z()}, {199.5, 179.9, 10.5}, 0.0f},
         {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        followBall = c.follow;
        sceneAngle = c.view.angle;
        // The follow camera places itself near ball 0, so cameraPosition is set only for the free
        // camera.
        if (c.follow == 0) {
            cameraPosition = Vector3(c.view.eye[0], c.view.eye[1], c.view.eye[2]);
        }
        drawFrame();

        const auto expected = viewMatrix(c.view);
        GLdouble left[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, left);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(left[i], expected[i], 1e-9) << "modelview [" << i << "]";
        }
        for (int ball : c.redBalls) {
            const Vector3& p = ballPositions[ball];
            const WindowPoint at = project(expected, p.x(), p.y(), p.z());
            const Rgb rgb = readPixel(at.x, at.y);
            EXPECT_TRUE(isRed(rgb))
                << "ball " << ball << " at " << at.x << ", " << at.y << ": " << describe(rgb);
        }
    }
}

// (320, 240) is the centre of the 640 x 480 window. The points 10 pixels to each side and above it
// must show ball 0 as well.
TEST_F(Frame, FollowCameraCentresBallZero) {
    followBall = 1;
    drawFrame();
    for (WindowPoint at : {WindowPoint{320, 240}, {310, 240}, {330, 240}, {320, 250}}) {
        const Rgb rgb = readPixel(at.x, at.y);
        EXPECT_TRUE(isRed(rgb)) << at.x << ", " << at.y << ": " << describe(rgb);
    }
}

// The walls read blue, the floor green and the pillar red with green, and each is checked by
// proportion only.
TEST_F(Frame, RoomShowsThroughTheCulledNearWall) {
    drawFrame();
    const auto view = viewMatrix(defaultView);
    // Every point but the sky lies behind the wall at z = 320 as seen from the camera.
    const struct {
        const char* name;
        double x, y, z;
        std::initializer_list<int> strong; // empty: black
    } cases[] = {
        {"sky above the far wall, beside the upright pillar", -150, 450, -320, {}},
        {"far wall", 100, 100, -320, {2}},
        {"wall at -x", -320, 0, -100, {2}},
        {"wall at +x", 320, 0, -100, {2}},
        {"floor", -100, -320, 200, {1}},
        {"upright pillar", 0, 0, 60, {0, 1}},
    };
    for (const auto& c : cases) {
        const WindowPoint at = project(view, c.x, c.y, c.z);
        const Rgb rgb = readPixel(at.x, at.y);
        // An empty list of strong channels means black: all three channels together must stay
        // under 10.
        if (c.strong.size() == 0) {
            EXPECT_LT(rgb[0] + rgb[1] + rgb[2], 10) << c.name << ": " << describe(rgb);
        } else {
            EXPECT_TRUE(dominated(rgb, c.strong)) << c.name << ": " << describe(rgb);
        }
    }
}

TEST_F(Frame, BurstBrightensWhereItIs) {
    const Vector3 place(100, 0, -250);
    const WindowPoint centre = project(viewMatrix(defaultView), place.x(), place.y(), place.z());
    // A fresh sprite covers about 30 by 34 pixels there; the last point lies outside even an aged,
    // three times larger one.
    const WindowPoint offsets[] = {{0, 0}, {-8, 0}, {8, 0}, {0, -10}, {0, 10}, {120, 0}};
    // The index of the last offset, the one that must stay untouched by the burst.
    constexpr std::size_t outside = std::size(offsets) - 1;
    auto brightness = [&](const WindowPoint& offset) {
        const Rgb rgb = readPixel(centre.x + offset.x, centre.y + offset.y);
        return rgb[0] + rgb[1] + rgb[2];
    };

    // The frame before any burst gives each point its baseline brightness.
    drawFrame();
    int without[std::size(offsets)];
    for (std::size_t i = 0; i < std::size(offsets); ++i) {
        without[i] = brightness(offsets[i]);
    }
    const struct {
        const char* name;
        float alpha, scale;
    } cases[] = {{"spawned", 1.0f, 1.0f}, {"aged", 0.6f, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spawnBurst(place);
        bursts[0].alpha = c.alpha;
        bursts[0].scale = c.scale;
        drawFrame();
        // Each point inside the sprite must gain at least 100 in summed channels, while the point
        // outside must not change at all.
        for (std::size_t i = 0; i < outside; ++i) {
            EXPECT_GE(brightness(offsets[i]), without[i] + 100)
                << offsets[i].x << ", " << offsets[i].y;
        }
        EXPECT_EQ(brightness(offsets[outside]), without[outside]);
        // A negative alpha frees the slot (see the "free" ageing case), so the next case starts
        // from a burst spawned anew.
        bursts[0].alpha = -1.0f;
    }
}

// Each call that ages a burst lowers alpha by 0.01 and raises scale by 0.03, and a negative alpha
// is left alone. Float rounding leaves about 7e-7 after 100 steps from 1, still at least 0, so a
// 101st step runs. That gives 101 frames, alpha -0.01 and scale 1 + 101 x 0.03 = 4.03. An alpha of
// exactly 0 ages once.
TEST(BurstAgeing, ByFrames) {
    const struct {
        const char* name;
        float alpha, scale;
        int drawnFrames;
        float endAlpha, endScale;
    } cases[] = {
        {"spawned", 1.0f, 1.0f, 101, -0.01f, 4.03f},
        {"initial slot", 0.0f, 1.0f, 1, -0.01f, 1.03f},
        {"free", -0.2f, 2.0f, 0, -0.2f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Burst burst;
        burst.alpha = c.alpha;
        burst.scale = c.scale;
        int drawn = 0;
        // The cap of 1000 stops the loop if ageing never reports an end.
        while (drawn < 1000 && ageBurst(burst)) {
            ++drawn;
            if (drawn == 100) {
                EXPECT_NEAR(burst.alpha, 7e-7, 1e-6);
                EXPECT_GE(burst.alpha, 0.0f);
            }
        }
        EXPECT_EQ(drawn, c.drawnFrames);
        EXPECT_NEAR(burst.alpha, c.endAlpha, 1e-5);
        EXPECT_NEAR(burst.scale, c.endScale, 1e-4);
    }
}

// After 101 frames the burst is spent, and the 102nd frame leaves it unchanged. The other slots,
// starting at alpha 0, are aged only by the first frame.
TEST_F(Frame, EachFrameAgesEveryVisibleBurstOnce) {
    spawnBurst(Vector3(0, -100, 0));
    drawFrame();
    // Compared exactly, since one frame performs the same float operations as 1.0f - 0.01f.
    EXPECT_EQ(bursts[0].alpha, 1.0f - 0.01f);
    EXPECT_EQ(bursts[0].scale, 1.0f + 0.03f);
    for (int frame = 2; frame <= 101; ++frame) {
        drawFrame();
    }
    EXPECT_NEAR(bursts[0].alpha, -0.01f, 1e-5);
    EXPECT_NEAR(bursts[0].scale, 4.03f, 1e-4);
    const Burst last = bursts[0];
    drawFrame();
    EXPECT_EQ(bursts[0].alpha, last.alpha);
    EXPECT_EQ(bursts[0].scale, last.scale);
    // The initial slots: drawn once, invisibly, and then left alone.
    for (int i = 1; i < burstCount; ++i) {
        EXPECT_FLOAT_EQ(bursts[i].alpha, -0.01f) << i;
        EXPECT_FLOAT_EQ(bursts[i].scale, 1.03f) << i;
    }
}

// A scene some way into its run: balls spread out, several bursts fading.
void runSceneFor(int steps) {
    soundEnabled = 0;
    for (int i = 0; i < steps; ++i) {
        advanceSimulation();
    }
}

// The room is lit with the normal that the frame before left current, so each compared frame
// follows one drawn the same way.
std::vector<std::uint8_t> secondFrame() {
    drawFrame();
    drawFrame();
    return readFrame();
}

// Bursts are frozen because every unfrozen frame ages them, and the two frames compared would then
// differ in their glow rather than in their balls.
TEST_F(Frame, BallListDrawsWhatTheToolkitSphereDraws) {
    runSceneFor(700);
    burstsFrozen = 1;
    for (int follow : {0, 1}) {
        SCOPED_TRACE(follow);
        followBall = follow;
        const auto fromList = secondFrame();
        const GLuint list = ballListId;
        ballListId = 0; // the toolkit's sphere, rebuilt for every ball as before the list
        const auto direct = secondFrame();
        // Restores the list, so later frames and tests draw from it again.
        ballListId = list;
        const FrameDifference difference = compareFrames(fromList, direct);
        EXPECT_EQ(difference.count, 0)
            << "first at " << difference.firstX << ", " << difference.firstY;
    }
    burstsFrozen = 0;
}

// A frozen frame neither ages the bursts nor changes the picture. Unfreezing resumes ageing from
// where it stopped, so the next frame takes alpha from 0.99 to 0.98.
TEST_F(Frame, FrozenBurstsKeepTheirAgeAndTheFrame) {
    spawnBurst(Vector3(100, 0, -250));
    drawFrame();
    const auto running = readFrame();
    burstsFrozen = 1;
    drawFrame();
    const auto frozen = readFrame();
    drawFrame();
    const auto frozenAgain = readFrame();
    burstsFrozen = 0;
    EXPECT_EQ(bursts[0].alpha, 1.0f - 0.01f);
    EXPECT_EQ(bursts[0].scale, 1.0f + 0.03f);
    // Held as the last running frame showed it.
    EXPECT_EQ(compareFrames(running, frozen).count, 0);
    EXPECT_EQ(compareFrames(frozen, frozenAgain).count, 0);
    drawFrame();
    EXPECT_EQ(bursts[0].alpha, 1.0f - 0.01f - 0.01f);
}

// Draws a white square in the bottom-left corner over the finished frame, and checks the state
// drawFrame hands over.
int finisherCalls = 0;
// Checks blending and texturing are off when it is called. It draws under an orthographic
// projection matching the 640 x 480 window, so the square covers pixels 0 to 9 in each direction.
// The pushed attributes and matrices put every change back afterwards.
void finishWithSquare() {
    ++finisherCalls;
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 640, 0, 480, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glRecti(0, 0, 10, 10);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

// Two frames must give exactly two calls. Once the finisher is cleared, the next frame no longer
// shows the square.
TEST_F(Frame, FinisherDrawsOverTheCompleteFrameOncePerFrame) {
    frameFinisher = finishWithSquare;
    drawFrame();
    drawFrame();
    frameFinisher = nullptr;
    EXPECT_EQ(finisherCalls, 2);
    EXPECT_EQ(readPixel(5, 5), (Rgb{255, 255, 255}));
    drawFrame();
    EXPECT_NE(readPixel(5, 5), (Rgb{255, 255, 255}));
}

// The state drawFrame leaves behind, the same that finishWithSquare checks on entry.
TEST_F(Frame, EndsWithBlendingAndTexturingOffAndDepthWritesOn) {
    drawFrame();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
}

} // namespace
