// Balls above the built-in ten, drawn by the shaders, against the full spheres of the
// fixed-function pipeline drawn from the same scene state in the same window: every ball in
// view shows as the sphere would, pillars hide what they should, and mixing front-plane and
// exact depths looks as exact depths everywhere would.
#include "render/sphere_impostors.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "physics/scene.h"
#include "physics/scene_generator.h"
#include "render/frame.h"
#include "render/graphics.h"
#include "render/scene_view.h"
#include "test_graphics_setup.h"
#include "test_window.h"

namespace {

constexpr int width = 640;
constexpr int height = 480;
using Pixels = std::vector<std::uint8_t>;

enum class Drawing { Spheres, Shaders, ShadersExactEverywhere };

void choose(Drawing drawing) {
    sphereShadersOff = drawing == Drawing::Spheres ? 1 : 0;
    sphereDepthExactEverywhere = drawing == Drawing::ShadersExactEverywhere ? 1 : 0;
}

// The frame as drawn, read before the swap; the room is lit with the normal the frame before
// left, so each frame read follows one drawn the same way.
Pixels captured;
std::vector<int> idsCaptured;
bool wantIds = false;

// Which ball each pixel shows (0 for none): the balls again as full spheres in flat colours that
// encode their index, passing the depth test only where they are what the frame shows.
void readBallIds() {
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT |
                 GL_POLYGON_BIT);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f); // the same sphere again, lit or not, passes
    for (int i = 0; i < ballCount; ++i) {
        const int id = i + 1;
        glColor3ub(GLubyte(id & 255), GLubyte((id >> 8) & 255), GLubyte((id >> 16) & 255));
        glPushMatrix();
        glTranslatef(float(ballPositions[i].x()), float(ballPositions[i].y()),
                     float(ballPositions[i].z()));
        glCallList(ballListId);
        glPopMatrix();
    }
    glPopAttrib();
    const Pixels rgb = readFrame(width, height);
    idsCaptured.assign(std::size_t(width) * height, 0);
    for (std::size_t p = 0; p < idsCaptured.size(); ++p) {
        idsCaptured[p] = rgb[3 * p] | (rgb[3 * p + 1] << 8) | (rgb[3 * p + 2] << 16);
    }
}

void capture() {
    captured = readFrame(width, height);
    if (wantIds) {
        readBallIds();
    }
}

Pixels frameBy(Drawing drawing) {
    choose(drawing);
    drawFrame();
    drawFrame();
    return captured;
}

// The full-sphere frame and which ball each of its pixels shows.
Pixels referenceFrame(std::vector<int>& ids) {
    choose(Drawing::Spheres);
    drawFrame();
    wantIds = true;
    drawFrame();
    wantIds = false;
    ids = idsCaptured;
    return captured;
}

int channelDifference(const Pixels& a, const Pixels& b, std::size_t pixel) {
    int most = 0;
    for (int c = 0; c < 3; ++c) {
        most = std::max(most, std::abs(int(a[3 * pixel + c]) - int(b[3 * pixel + c])));
    }
    return most;
}

// Pixels of the two frames that differ by more than tolerance in some channel.
int differing(const Pixels& a, const Pixels& b, int tolerance) {
    int count = 0;
    for (std::size_t p = 0; p < a.size() / 3; ++p) {
        count += channelDifference(a, b, p) > tolerance ? 1 : 0;
    }
    return count;
}

class BallShaders : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setUpSceneInTestWindow(images); }
    static void TearDownTestSuite() { images.leave(); }

    void SetUp() override {
        startSceneView();
        burstsFrozen = 1;
        frameFinisher = capture;
    }
    void TearDown() override {
        burstsFrozen = 0;
        frameFinisher = nullptr;
        choose(Drawing::Spheres);
        sphereShadersOff = 0;
    }

    static inline ImageDirectory images;
};

// A thousand balls as generated, with the outer layers moved out to rest on the floor and
// against the walls (collision planes at 300 from the centre), and every burst slot glowing at a
// ball, young and old: a burst's sprite crosses the balls around it, and how much of it shows
// over them depends on their depth.
void settleThousandBalls() {
    placeBalls(1000, defaultSceneSeed);
    const auto snap = [](double v) { return v < -280 ? -300.0 : (v > 280 ? 300.0 : v); };
    for (int i = builtInBallCount; i < ballCount; ++i) {
        const Vector3& p = ballPositions[i];
        ballPositions[i] = Vector3(snap(p.x()), snap(p.y()), snap(p.z()));
    }
    for (int k = 0; k < burstCount; ++k) {
        bursts[k].position = ballPositions[100 + 37 * k];
        bursts[k].alpha = 1.0f - 0.045f * float(k);
        bursts[k].scale = 1.0f + 0.12f * float(k);
    }
}

struct View {
    const char* name;
    int follow;
    float angle;
    double cameraZ; // of the free camera
};

const View views[] = {
    {"free camera", 0, 0.0f, 1000},
    {"free camera, scene turned", 0, 35.0f, 1000},
    {"free camera close", 0, 200.0f, 420},
    {"follow camera", 1, 0.0f, 1000},
};

void look(const View& view) {
    followBall = view.follow;
    sceneAngle = view.angle;
    cameraPosition = Vector3(0, -50, view.cameraZ);
}

// A material without highlights, for both ways of drawing, while it lives: a highlight on the
// sliver of a ball that a 20-sided sphere's lit corners miss would tell the two apart.
struct NoHighlights {
    GLfloat kept[4] = {};
    NoHighlights() {
        glGetMaterialfv(GL_FRONT, GL_SPECULAR, kept);
        const GLfloat none[4] = {0, 0, 0, 1};
        glMaterialfv(GL_FRONT, GL_SPECULAR, none);
    }
    ~NoHighlights() { glMaterialfv(GL_FRONT, GL_SPECULAR, kept); }
};

// With front-plane depths where they do, and with exact depths everywhere.
TEST_F(BallShaders, EveryBallInViewShowsAsItsFullSphere) {
    const NoHighlights diffuseOnly;
    settleThousandBalls();
    for (const View& view : views) {
        for (Drawing drawing : {Drawing::Shaders, Drawing::ShadersExactEverywhere}) {
            SCOPED_TRACE(view.name);
            SCOPED_TRACE(drawing == Drawing::Shaders ? "mixed depths" : "exact depths");
            look(view);
            std::vector<int> ids;
            const Pixels reference = referenceFrame(ids);
            const Pixels shaded = frameBy(drawing);
            // Each ball's inside: its pixels whose four neighbours show it too. The silhouette of
            // a 20-sided sphere and a round one differ by a pixel all around.
            std::vector<int> inside(std::size_t(ballCount) + 1, 0);
            std::vector<int> alike(std::size_t(ballCount) + 1, 0);
            for (int y = 1; y + 1 < height; ++y) {
                for (int x = 1; x + 1 < width; ++x) {
                    const std::size_t p = std::size_t(y) * width + std::size_t(x);
                    const int id = ids[p];
                    if (id == 0 || ids[p - 1] != id || ids[p + 1] != id || ids[p - width] != id ||
                        ids[p + width] != id) {
                        continue;
                    }
                    ++inside[std::size_t(id)];
                    alike[std::size_t(id)] += channelDifference(reference, shaded, p) <= 40 ? 1 : 0;
                }
            }
            int checked = 0;
            double worst = 1.0;
            for (int i = 0; i < ballCount; ++i) {
                const int pixels = inside[std::size_t(i) + 1];
                if (pixels < 8) {
                    continue; // hidden, or a sliver that is nearly all edge
                }
                ++checked;
                const double share = double(alike[std::size_t(i) + 1]) / pixels;
                worst = std::min(worst, share);
                EXPECT_GE(share, 0.6) << "ball " << i << ": " << alike[std::size_t(i) + 1] << " of "
                                      << pixels << " pixels inside it as the sphere shows them";
            }
            EXPECT_GT(checked, 20);
            const int apart = differing(reference, shaded, 40);
            std::printf("%s: %d balls in view checked, the least alike %.2f; %d pixels differ by "
                        "more than 40\n",
                        view.name, checked, worst, apart);
            EXPECT_LT(apart, width * height / 60);
        }
    }
}

// Which balls are drawn, and which with their exact depth, as seen from the built-in camera.
TEST_F(BallShaders, BallsOutOfViewAreLeftOutAndThoseNearAPillarOrTheEyeAreExact) {
    fitProjectionToTestWindow();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, -50, 1000, 0, -50, 990, 0, 1, 0);
    GLfloat modelView[16];
    GLfloat projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const struct {
        const char* name;
        Vector3 ball;
        int inView, exact;
    } cases[] = {
        {"in the open", Vector3(150, 150, 150), 1, 0},
        {"just beyond the upright pillar's reach", Vector3(0, 0, 91), 1, 0},
        {"within the upright pillar's reach", Vector3(0, 0, 89), 1, 1},
        {"within the lying pillar's reach", Vector3(200, -300, 120) + Vector3(0, 89, 0), 1, 1},
        {"within the slanted pillar's reach", Vector3(-200, 100, 100) + Vector3(59, 0, 0), 1, 1},
        {"just in front of the eye", Vector3(0, -50, 965), 1, 1},
        {"a little further", Vector3(0, -50, 945), 1, 0},
        {"around the eye", Vector3(0, -45, 1000), 0, 0},
        {"behind the eye", Vector3(0, -50, 1100), 0, 0},
        {"beside the view", Vector3(1500, -50, 0), 0, 0},
        {"beyond the far plane", Vector3(0, -50, -800), 0, 0},
        // The top of the view passes y = 416 at z = 0.
        {"its edge inside the view", Vector3(150, 430, 0), 1, 0},
        {"its edge outside the view", Vector3(150, 440, 0), 0, 0},
    };
    ASSERT_TRUE(sphereShadersReady(1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImpostorCounts counts =
            drawSphereImpostors(&c.ball, 1, modelView, projection, SphereLight{});
        EXPECT_EQ(counts.inView, c.inView);
        EXPECT_EQ(counts.exact, c.exact);
    }
}

// The built-in ten balls, and each scene below, with one more ball at a spot around a pillar,
// seen from close by. A ball touching a pillar from above and behind has its front plane in
// front of the pillar where the pillar hides the ball: only an exact depth hides it right.
struct Spot {
    const char* name;
    Vector3 ball;
    bool hidden; // wholly, from the camera at (0, -50, 500)
};

// Pillar 2 runs through (-200, 0, 0) along (0, 1, 1) / sqrt 2 and collides at 50 from its axis;
// pillar 0 stands on the y axis and collides at 80.
const double h = 50.5 / std::sqrt(2.0);
const Spot spots[] = {
    {"behind the upright pillar", Vector3(0, -50, -100), true},
    {"behind the upright pillar, within its reach", Vector3(0, -50, -85), true},
    {"half behind the upright pillar", Vector3(70, -50, -100), false},
    {"touching the slanted pillar from above and behind", Vector3(-200, h, -h), false},
    {"touching the slanted pillar from below and in front", Vector3(-200, -h, h), false},
    {"touching the upright pillar beside and behind", Vector3(79.3, -50, -14.0), false},
};

TEST_F(BallShaders, PillarsHideBallsAsTheyHideFullSpheres) {
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.name);
        setUpSceneValues();
        cameraPosition = Vector3(0, -50, 500);
        ballCount = builtInBallCount + 1;
        ballPositions[builtInBallCount] = Vector3(0, 5000, 0); // out of view
        const Pixels without = frameBy(Drawing::Shaders);
        ballPositions[builtInBallCount] = spot.ball;
        std::vector<int> ids;
        const Pixels reference = referenceFrame(ids);
        const Pixels mixed = frameBy(Drawing::Shaders);
        const Pixels exact = frameBy(Drawing::ShadersExactEverywhere);

        int shownOfIt = 0;
        for (int id : ids) {
            shownOfIt += id == builtInBallCount + 1 ? 1 : 0;
        }
        if (spot.hidden) {
            EXPECT_EQ(shownOfIt, 0) << "the spot is not hidden from the full sphere";
            EXPECT_EQ(differing(without, mixed, 2), 0) << "a hidden ball shows";
        } else {
            EXPECT_GT(shownOfIt, 50) << "the spot is hidden from the full sphere";
        }
        // The pillar in front of part of the ball covers the same pixels.
        EXPECT_EQ(differing(exact, mixed, 2), 0);
        EXPECT_LT(differing(reference, mixed, 40), 120);
    }
}

// Mixing front-plane and exact depths draws what exact depths everywhere would, from every view,
// but for a level of rounding where the two quads interpolate differently; where balls of the
// two kinds meet, a pixel or so may go either way.
TEST_F(BallShaders, MixedDepthsDrawWhatExactDepthsWould) {
    settleThousandBalls();
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        look(view);
        const Pixels exact = frameBy(Drawing::ShadersExactEverywhere);
        const Pixels mixed = frameBy(Drawing::Shaders);
        EXPECT_LE(differing(exact, mixed, 2), 4);
    }
}

// Up to the built-in ten the balls are the fixed-function spheres, whatever the shaders could do.
TEST_F(BallShaders, TheBuiltInCountKeepsTheSpheres) {
    const struct {
        int balls;
        bool sameAsSpheres;
    } cases[] = {{1, true}, {10, true}, {11, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balls);
        placeBalls(c.balls, defaultSceneSeed);
        const Pixels spheres = frameBy(Drawing::Spheres);
        const Pixels shaded = frameBy(Drawing::Shaders);
        if (c.sameAsSpheres) {
            EXPECT_EQ(differing(spheres, shaded, 0), 0);
        } else {
            EXPECT_GT(differing(spheres, shaded, 0), 0);
            EXPECT_LT(differing(spheres, shaded, 40), 300);
        }
    }
}

// The highlight sits where the full sphere's brightest corner puts it, wherever the scene's
// turn and the camera take the ball relative to the light, which rides with the eye. The
// sphere's corners are 18 degrees apart, so its brightest point may be half a corner off.
TEST_F(BallShaders, TheHighlightFollowsTheLight) {
    const struct {
        const char* name;
        int follow;
        float angle;
        double cameraZ;
    } cases[] = {
        {"ahead", 0, 0.0f, 500},
        {"turned a quarter", 0, 90.0f, 500},
        {"turned half", 0, 180.0f, 400},
        {"turned back", 0, 300.0f, 500},
        {"from the follow camera", 1, 0.0f, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setUpSceneValues();
        ballCount = builtInBallCount + 1;
        ballPositions[builtInBallCount] = Vector3(120, 60, 120);
        followBall = c.follow;
        sceneAngle = c.angle;
        cameraPosition = Vector3(0, -50, c.cameraZ);
        std::vector<int> ids;
        const Pixels reference = referenceFrame(ids);
        const Pixels shaded = frameBy(Drawing::Shaders);

        struct Peak {
            int x = -1, y = -1, sum = -1, least = 0;
        };
        Peak peaks[2];
        int pixels = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t p = std::size_t(y) * width + std::size_t(x);
                if (ids[p] != builtInBallCount + 1) {
                    continue;
                }
                ++pixels;
                for (int k = 0; k < 2; ++k) {
                    const Pixels& frame = k == 0 ? reference : shaded;
                    const int sum = frame[3 * p] + frame[3 * p + 1] + frame[3 * p + 2];
                    if (sum > peaks[k].sum) {
                        peaks[k] = {x, y, sum,
                                    std::min({frame[3 * p], frame[3 * p + 1], frame[3 * p + 2]})};
                    }
                }
            }
        }
        ASSERT_GT(pixels, 400) << "the ball is not in view";
        const double radius = std::sqrt(pixels / 3.14159);
        const double apart = std::hypot(peaks[0].x - peaks[1].x, peaks[0].y - peaks[1].y);
        EXPECT_LE(apart, std::max(3.0, 0.2 * radius))
            << "sphere's at " << peaks[0].x << ", " << peaks[0].y << "; shader's at " << peaks[1].x
            << ", " << peaks[1].y << " on a ball " << radius << " pixels wide";
        // The ball is red: green and blue come from the highlight alone. The sphere's is dimmer
        // where its lit corners miss the brightest point.
        EXPECT_GE(peaks[0].least, 80) << "the sphere shows no highlight";
        EXPECT_GE(peaks[1].least, 200) << "the shader shows no highlight";
    }
}

} // namespace
