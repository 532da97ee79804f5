// The ES 2.0 frame's velocity arrows and physics panel in a real window: no GL error, nothing of
// ours allocated once warmed up, the chart's lines where the panel's layout puts them, the
// arrows shown and hidden exactly, and nothing drawn while the panel has nothing to show.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "app/gles_panel.h"
#include "app/overlay_glyphs.h"
#include "app/physics_panel.h"
#include "app/run_state.h"
#include "physics/scene.h"
#include "physics/scene_generator.h"
#include "physics/simulation.h"
#include "render/frame.h"
#include "render/gl_functions.h"
#include "render/gles_frame.h"
#include "render/velocity_arrows.h"
#include "test_window.h"

namespace {

constexpr int lineHeight = 15;

// Every glyph a solid block: the text's upload and drawing run without a font to copy.
bool blockGlyphs() {
    std::fill(std::begin(glyphAtlas), std::end(glyphAtlas), std::uint8_t(255));
    std::fill(std::begin(glyphAdvances), std::end(glyphAdvances), 9);
    return true;
}

class GlesPanels : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        openTestWindow();
        setUpSceneValues();
        glGenTextures(4, textures);
        const std::uint8_t grey[3] = {128, 128, 128};
        for (const GLuint name : textures) {
            glBindTexture(GL_TEXTURE_2D, name);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, grey);
        }
        GlFunctions functions{};
        ASSERT_TRUE(loadGlFunctions(glutGetProcAddress, functions));
        std::string problem;
        ASSERT_TRUE(prepareGlesFrame(functions, GlslTarget::Desktop120, textures, problem))
            << problem;
        prepareGlesPanelGlyphs = blockGlyphs;
    }

    static void TearDownTestSuite() {
        prepareGlesPanelGlyphs = nullptr;
        helpShown = 0;
        velocityArrowsShown = 0;
    }

    // The built-in balls after some steps, falling; no bursts, whose glow moves on each frame.
    void SetUp() override {
        setUpSceneValues();
        placeBalls(10, 1);
        followBall = 0;
        sceneAngle = 0.0f;
        cameraPosition = Vector3(0, -50, 1000);
        helpShown = 1;
        velocityArrowsShown = 0;
        restartPhysicsChart();
        for (int step = 0; step < 120; ++step) {
            advanceSimulation();
            updatePhysicsFigures(true);
        }
        for (Burst& burst : bursts) {
            burst.alpha = -1.0f;
        }
        burstsFrozen = 1;
        glViewport(0, 0, 640, 480);
    }

    static std::vector<std::uint8_t> draw() {
        drawGlesScene();
        drawGlesPhysicsPanel(lineHeight);
        glutSwapBuffers();
        return readFrame();
    }

    static inline GLuint textures[4] = {};
};

// Whether a pixel within one of (x, y) has colour, each channel within 40.
bool colourNear(const std::vector<std::uint8_t>& frame, float x, float y, const float* colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = int(x) + dx;
            const int py = int(y) + dy;
            if (px < 0 || py < 0 || px >= 640 || py >= 480) {
                continue;
            }
            const std::uint8_t* p = &frame[std::size_t(py * 640 + px) * 3];
            bool near = true;
            for (int c = 0; c < 3; ++c) {
                near = near && std::abs(int(p[c]) - int(colour[c] * 255.0f + 0.5f)) <= 40;
            }
            if (near) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(GlesPanels, PanelAndArrowsDrawWithoutErrorsAndAllocateNothing) {
    velocityArrowsShown = 1;
    for (int frame = 0; frame < 3; ++frame) {
        draw();
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    countedAllocations = 0;
    countingAllocations = true;
    for (int frame = 0; frame < 5; ++frame) {
        drawGlesScene();
        drawGlesPhysicsPanel(lineHeight);
    }
    countingAllocations = false;
    EXPECT_EQ(countedAllocations, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlesPanels, ChartLinesLieWhereThePanelsLayoutPutsThem) {
    const std::vector<std::uint8_t> frame = draw();
    static PhysicsPanelPlan plan;
    ASSERT_TRUE(planPhysicsPanel(plan, 640, 480, lineHeight, glutGet(GLUT_ELAPSED_TIME)));
    ASSERT_TRUE(plan.chart);
    ASSERT_GE(plan.stripPoints, 100);
    // The box's corners, and the strips at their ends and their middle.
    for (const auto& corner : plan.box) {
        EXPECT_TRUE(colourNear(frame, corner[0], corner[1], plan.boxColour))
            << corner[0] << ", " << corner[1];
    }
    for (const int i : {1, plan.stripPoints / 2, plan.stripPoints - 2}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(colourNear(frame, plan.energy[i][0], plan.energy[i][1], plan.energyColour));
        EXPECT_TRUE(
            colourNear(frame, plan.contacts[i][0], plan.contacts[i][1], plan.contactColour));
    }
}

TEST_F(GlesPanels, ArrowsShowAndHideExactlyAndAHiddenPanelDrawsNothing) {
    helpShown = 0;
    const std::vector<std::uint8_t> plain = draw();
    drawGlesScene();
    glutSwapBuffers();
    EXPECT_EQ(compareFrames(readFrame(), plain).count, 0) << "the hidden panel drew";

    velocityArrowsShown = 1;
    const std::vector<std::uint8_t> arrows = draw();
    const FrameDifference shown = compareFrames(arrows, plain);
    EXPECT_GT(shown.count, 20) << "no arrows";
    velocityArrowsShown = 0;
    EXPECT_EQ(compareFrames(draw(), plain).count, 0) << "the arrows left something behind";
}

} // namespace
