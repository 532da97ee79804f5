// The ES 2.0 frame in a real window: it draws the scene with no GL error, allocates nothing of
// ours from its second frame at a ball count on (the allocation counter replaces operator new),
// and ages the bursts as the fixed-function frame does unless they are held.
#include "render/gles_frame.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "physics/scene.h"
#include "physics/scene_generator.h"
#include "physics/simulation.h"
#include "render/frame.h"
#include "render/gl_functions.h"
#include "test_window.h"

namespace {

// Four small textures of one colour each: marble, spark, floor, walls.
void makeTextures(GLuint (&names)[4]) {
    glGenTextures(4, names);
    const std::uint8_t colours[4][3] = {
        {128, 128, 128}, {255, 255, 0}, {90, 80, 60}, {160, 60, 40}};
    for (int k = 0; k < 4; ++k) {
        std::vector<std::uint8_t> pixels(8 * 8 * 3);
        for (std::size_t p = 0; p < pixels.size(); ++p) {
            pixels[p] = colours[k][p % 3];
        }
        glBindTexture(GL_TEXTURE_2D, names[k]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 8, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    }
}

class GlesFrame : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        openTestWindow();
        setUpSceneValues();
        makeTextures(textures);
        GlFunctions functions{};
        ASSERT_TRUE(loadGlFunctions(glutGetProcAddress, functions));
        std::string problem;
        ASSERT_TRUE(prepareGlesFrame(functions, GlslTarget::Desktop120, textures, problem))
            << problem;
    }

    void SetUp() override {
        setUpSceneValues();
        followBall = 0;
        sceneAngle = 0.0f;
        cameraPosition = Vector3(0, -50, 1000);
        glViewport(0, 0, 640, 480);
    }

    static inline GLuint textures[4] = {};
};

TEST_F(GlesFrame, DrawsWithoutErrorsAndAllocatesNothing) {
    for (const int balls : {10, 1000}) {
        SCOPED_TRACE(balls);
        placeBalls(balls, 1);
        burstsFrozen = 0;
        spawnBurst(Vector3(0, 0, 0));
        // The first frame at a count may make room for its balls, and the driver compiles its
        // own variants of the programs over the first few (with operator new: LLVM's).
        for (int frame = 0; frame < 3; ++frame) {
            drawGlesScene();
        }
        while (glGetError() != GL_NO_ERROR) {
        }
        countedAllocations = 0;
        countingAllocations = true;
        for (int frame = 0; frame < 5; ++frame) {
            drawGlesScene();
        }
        countingAllocations = false;
        EXPECT_EQ(countedAllocations, 0);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        glutSwapBuffers();
        const std::vector<std::uint8_t> frame = readFrame();
        long lit = 0;
        for (const std::uint8_t value : frame) {
            lit += value > 20 ? 1 : 0;
        }
        EXPECT_GT(lit, long(frame.size() / 4)) << "the room fills much of the frame";
    }
}

TEST_F(GlesFrame, AgesTheBurstsUnlessHeld) {
    placeBalls(10, 1);
    for (Burst& burst : bursts) {
        burst.alpha = -1.0f;
    }
    ASSERT_TRUE(spawnBurst(Vector3(0, -200, 0)));
    burstsFrozen = 1;
    drawGlesScene();
    EXPECT_EQ(bursts[0].alpha, 1.0f);
    burstsFrozen = 0;
    drawGlesScene();
    drawGlesScene();
    EXPECT_EQ(bursts[0].alpha, 1.0f - 0.01f - 0.01f);
    EXPECT_EQ(bursts[0].scale, 1.0f + 0.03f + 0.03f);
}

} // namespace
