// The help overlay in a real window: its text, where it draws, the state it leaves, and frames
// that allocate nothing of ours with it shown (the allocation counter replaces operator new).
#include "app/overlay.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "app/frame_end.h"
#include "app/frame_rate.h"
#include "app/idle.h"
#include "app/key_help.h"
#include "app/overlay_font.h"
#include "app/physics_panel.h"
#include "app/run_state.h"
#include "app/screenshot_writer.h"
#include "app/window.h"
#include "physics/scene.h"
#include "physics/scene_generator.h"
#include "physics/simulation.h"
#include "render/frame.h"
#include "render/graphics.h"
#include "render/velocity_arrows.h"
#include "temporary_folder.h"
#include "test_graphics_setup.h"
#include "test_window.h"

namespace {

// Pixels that differ between two frames.
const HelpFigures runningFigures = {0.6,   false, true, false,  207,     1234.56,
                                    2.345, 3,     12,   100000, "exact", nullptr};

std::string helpText(const HelpFigures& figures) {
    char text[4096];
    formatHelpText(text, sizeof text, figures);
    return text;
}

TEST(HelpText, ListsEveryKeyAndTheFigures) {
    const struct {
        const char* name;
        HelpFigures figures;
        std::vector<const char*> shown;
    } cases[] = {
        {"running",
         runningFigures,
         {"\n\nBalls           100,000 (exact engine)\nTime step       0.6\n",
          "Scene           running\n", "Sound           on\n", "Camera          free\n",
          "Frames          207 per second\n", "Simulated time  1234.6\n",
          "Step cost       2.35 \xb5s mean, last second\n", "Passes          3 in the last step\n",
          "Contacts        12 in the last second"}},
        {"paused, before any figure",
         {3e-17, true, false, true, -1, 0.0, -1.0, 0, 0, 1, "classic", nullptr},
         {"Balls           1 (classic engine)\nTime step       0\n", "Scene           paused\n",
          "Sound           off\n", "Camera          following the red ball\n",
          "Frames          -\n", "Step cost       - (no step in the last second)\n"}},
        {"thousands",
         {0.6, false, true, false, 60, 0.0, 1.0, 1, 0, 1000, "exact", nullptr},
         {"Balls           1,000 (exact engine)\n"}},
        {"no thousands",
         {0.6, false, true, false, 60, 0.0, 1.0, 1, 0, 999, "exact", nullptr},
         {"Balls           999 (exact engine)\n"}},
        // F4 says on, but nothing can be heard: both are shown.
        {"no audio device, F4 on",
         {0.6, false, true, false, 60, 0.0, 1.0, 1, 0, 10, "classic", "no audio device"},
         {"Sound           off: no audio device (F4: on)\n"}},
        {"no audio device, F4 off",
         {0.6, false, false, false, 60, 0.0, 1.0, 1, 0, 10, "classic", "no audio device"},
         {"Sound           off: no audio device (F4: off)\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = helpText(c.figures);
        for (const char* line : c.shown) {
            EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
        }
        for (const KeyHelp& key : keyHelp) {
            EXPECT_NE(text.find(std::string(key.keys) + " "), std::string::npos) << key.keys;
            EXPECT_NE(text.find(key.effect), std::string::npos) << key.effect;
        }
    }
}

// F1 and F2 add and take the double 0.1: the panel shows what the keys meant, to 9 decimals.
TEST(HelpText, TimeStepToTheKeysPrecision) {
    double sixPressesOfF2 = 0.6;
    double fourPressesOfF1 = 0.6;
    for (int press = 0; press < 6; ++press) {
        sixPressesOfF2 -= 0.1;
    }
    for (int press = 0; press < 4; ++press) {
        fourPressesOfF1 += 0.1;
    }
    ASSERT_NE(sixPressesOfF2, 0.0);
    const struct {
        double timeStep;
        const char* shown;
    } cases[] = {
        {sixPressesOfF2, "0"},  {-sixPressesOfF2, "0"}, {sixPressesOfF2 - 0.1, "-0.1"},
        {fourPressesOfF1, "1"}, {0.6, "0.6"},           {0.0, "0"},
        {0.05, "0.05"},         {10.0, "10"},           {0.123456789, "0.123456789"},
        {1e-10, "0"},           {123456.7, "123456.7"}, {1e300, "1e+300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeStep);
        HelpFigures figures = runningFigures;
        figures.timeStep = c.timeStep;
        EXPECT_NE(helpText(figures).find(std::string("Time step       ") + c.shown + "\n"),
                  std::string::npos)
            << helpText(figures);
    }
}

TEST(HelpText, ShortBufferIsCutAndTerminated) {
    const std::string whole = helpText(runningFigures);
    for (std::size_t size : {std::size_t(1), std::size_t(7), whole.size(), whole.size() + 1}) {
        std::vector<char> text(size + 8, '#');
        formatHelpText(text.data(), size, runningFigures);
        EXPECT_EQ(std::string(text.data()), whole.substr(0, size - 1)) << size;
        EXPECT_EQ(text[size], '#') << size; // nothing written past the buffer
    }
}

class Overlay : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setUpSceneInTestWindow(images);
        contactSound = nullptr;
    }
    static void TearDownTestSuite() { images.leave(); }
    void SetUp() override {
        setUpSceneValues();
        frameFinisher = nullptr;
        helpShown = 0;
        burstsFrozen = 1; // the same scene in every frame
    }
    void TearDown() override {
        frameFinisher = nullptr;
        burstsFrozen = 0;
    }
    static inline ImageDirectory images;
};

// The frame with the panel against the same frame without it.
TEST_F(Overlay, DrawsOnlyInItsPanel) {
    drawFrame();
    drawFrame();
    const auto without = readFrame();
    frameFinisher = drawHelpOverlay;
    drawFrame();
    const auto with = readFrame();

    int changedInPanel = 0;
    int changedOutside = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::size_t i = (std::size_t(y) * 640 + std::size_t(x)) * 3;
            const bool changed = std::memcmp(&without[i], &with[i], 3) != 0;
            // The panel: from 8 pixels in at the top-left, about 45 characters wide and 27
            // lines of 16 pixels high.
            const bool inPanel = x >= 8 && x < 460 && y >= 16 && y < 472;
            (inPanel ? changedInPanel : changedOutside) += changed ? 1 : 0;
        }
    }
    EXPECT_GT(changedInPanel, 100000);
    EXPECT_EQ(changedOutside, 0);
    // Its corners are darkened, not covered.
    const auto corner = readPixel(9, 471);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 120);
}

// Window pixels over the frame in the back buffer, blended as the panel's text is.
void windowPixelProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 0, 480, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 0.85f, 1.0f);
}

TEST_F(Overlay, FontTextureDrawsTheToolkitsGlyphsPixelForPixel) {
    // The room is lit with the normal the frame before left, so each frame follows a like one.
    drawFrame();
    drawFrame();
    const auto frame = readFrame();
    windowPixelProjection();
    ASSERT_TRUE(prepareOverlayFont());
    // The strip it copied the glyphs through is as it was.
    EXPECT_EQ(compareFrames(frame, readFrame()).count, 0);

    const char* text = "Hg?|j_ \xb5s W@\n0.6 (1) {} ~\n\xc0\xe9\xff";
    glRasterPos2i(30, 200);
    glutBitmapString(GLUT_BITMAP_9_BY_15, reinterpret_cast<const unsigned char*>(text));
    const auto byToolkit = readFrame();
    fitProjectionToTestWindow();
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    drawFrame();
    windowPixelProjection();
    drawOverlayText(text, 30, 200, glutBitmapHeight(GLUT_BITMAP_9_BY_15));
    const auto byTexture = readFrame();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    fitProjectionToTestWindow();
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);

    EXPECT_GT(compareFrames(frame, byToolkit).count, 200);
    EXPECT_EQ(compareFrames(byToolkit, byTexture).count, 0);
}

struct GlState {
    std::array<GLboolean, 6> enabled;
    GLint blendSource, blendDestination, matrixMode, listBase;
    GLboolean depthMask;
    std::array<GLfloat, 4> colour;
    std::array<GLdouble, 16> projection, modelview;

    static GlState now() {
        GlState state{};
        const GLenum capabilities[] = {GL_LIGHTING,  GL_TEXTURE_2D, GL_DEPTH_TEST,
                                       GL_CULL_FACE, GL_BLEND,      GL_COLOR_MATERIAL};
        for (std::size_t i = 0; i < state.enabled.size(); ++i) {
            state.enabled[i] = glIsEnabled(capabilities[i]);
        }
        glGetIntegerv(GL_BLEND_SRC, &state.blendSource);
        glGetIntegerv(GL_BLEND_DST, &state.blendDestination);
        glGetIntegerv(GL_MATRIX_MODE, &state.matrixMode);
        glGetIntegerv(GL_LIST_BASE, &state.listBase);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &state.depthMask);
        glGetFloatv(GL_CURRENT_COLOR, state.colour.data());
        glGetDoublev(GL_PROJECTION_MATRIX, state.projection.data());
        glGetDoublev(GL_MODELVIEW_MATRIX, state.modelview.data());
        return state;
    }
};

TEST_F(Overlay, RestoresWhatItChanges) {
    // As drawFrame hands over, and with everything the panel switches turned the other way.
    for (bool sceneState : {true, false}) {
        SCOPED_TRACE(sceneState);
        drawFrame();
        if (!sceneState) {
            glEnable(GL_BLEND);
            glEnable(GL_TEXTURE_2D);
            glDepthMask(GL_FALSE);
            glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
        }
        const GlState before = GlState::now();
        drawHelpOverlay();
        const GlState after = GlState::now();
        EXPECT_EQ(after.enabled, before.enabled);
        EXPECT_EQ(after.blendSource, before.blendSource);
        EXPECT_EQ(after.blendDestination, before.blendDestination);
        EXPECT_EQ(after.matrixMode, before.matrixMode);
        EXPECT_EQ(after.depthMask, before.depthMask);
        EXPECT_EQ(after.colour, before.colour);
        EXPECT_EQ(after.projection, before.projection);
        EXPECT_EQ(after.modelview, before.modelview);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

// Our allocations over that many idle calls and frames.
long allocationsOver(int frames) {
    countedAllocations = 0;
    countingAllocations = true;
    for (int frame = 0; frame < frames; ++frame) {
        stepSimulation();
        drawFrame();
    }
    countingAllocations = false;
    return countedAllocations;
}

TEST_F(Overlay, FramesWithItShownAllocateNothingOfOurs) {
    burstsFrozen = 0;
    frameFinisher = finishFrame;
    helpShown = 1;
    velocityArrowsShown = 1; // and the physics panel's chart beside it
    // Warm up: the first frames and the first published figures.
    for (int frame = 0; frame < 50; ++frame) {
        stepSimulation();
        drawFrame();
    }
    const long allocations = allocationsOver(400);
    velocityArrowsShown = 0;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(lastStepPasses, 0);
    EXPECT_GT(physicsChart.filled, 100);
}

// Ten thousand balls drawn by the shaders, with every burst slot alive around them and the
// panel shown: the frames, once the first has made the buffers, allocate nothing of ours either.
// The scene is held still; the step's own allocations are the physics' tests'.
TEST_F(Overlay, LargeSceneFramesAllocateNothingOfOurs) {
    placeBalls(10000, defaultSceneSeed);
    for (int k = 0; k < burstCount; ++k) {
        spawnBurst(ballPositions[500 * k]);
    }
    burstsFrozen = 0;
    frameFinisher = finishFrame;
    helpShown = 1;
    velocityArrowsShown = 1;
    simulationPaused = 1;
    for (int frame = 0; frame < 10; ++frame) {
        stepSimulation();
        drawFrame();
    }
    ASSERT_TRUE(sphereShadersReady(ballCount));
    countedAllocations = 0;
    countingAllocations = true;
    for (int frame = 0; frame < 60; ++frame) {
        stepSimulation();
        drawFrame();
    }
    countingAllocations = false;
    simulationPaused = 0;
    velocityArrowsShown = 0;
    EXPECT_EQ(countedAllocations, 0);
    EXPECT_GE(bursts[0].alpha, 0.0f) << "the bursts were not alive throughout";
}

// The toolkit draws only a window it sees on the screen; a frame run's frames must not wait
// for that. Here nothing is drawn by the toolkit at all.
TEST_F(Overlay, AFrameRunDrawsOneFrameAStepItself) {
    frameFinisher = finishFrame;
    onReshape(640, 480);
    framesWanted = 1000000;
    const long long frames = framesDrawn;
    const long long steps = stepCalls;
    for (int call = 0; call < 5; ++call) {
        stepSimulation();
    }
    EXPECT_EQ(framesDrawn - frames, 5);
    EXPECT_EQ(stepCalls - steps, 5);
    framesWanted = 0;
}

// Once a screenshot has been taken, its writer thread waits for the next one; the frames
// without one still allocate nothing of ours.
TEST_F(Overlay, FramesAfterAScreenshotAllocateNothingOfOurs) {
    TemporaryFolder home;
    const HomeSetting setting(home.path);
    frameFinisher = finishFrame;
    ::testing::internal::CaptureStdout();
    screenshotRequested = 2;
    stepSimulation();
    drawFrame();
    EXPECT_EQ(finishScreenshots(std::chrono::seconds(20)), 0);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2) << printed;
    stepSimulation();
    drawFrame();
    EXPECT_EQ(allocationsOver(100), 0);
}

// The title counts idle calls, a step each; the panel counts the frames drawn. A window the
// toolkit does not draw shows no frames in its panel, however fast the steps go.
TEST_F(Overlay, ThePanelCountsFramesDrawnAndTheTitleItsCalls) {
    // An interval that began two seconds ago, with 500 idle calls and 3 frames in it.
    fpsLastTime = glutGet(GLUT_ELAPSED_TIME) - 2000;
    fpsFrames = 500;
    intervalStartFrames = framesDrawn - 3;
    stepSimulation();
    EXPECT_GE(fpsLastRate, 240);
    EXPECT_LE(fpsLastRate, 250);
    EXPECT_EQ(currentHelpFigures().frameRate, 1);
}

} // namespace
