// The ball-drawing module on its own, in a real window: the GL version it needs, every way its
// set-up can fail (through entry points that fail on purpose), and the OpenGL ES form of its
// shaders drawing what the desktop form draws.
#include "render/sphere_impostors.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "physics/scene.h"
#include "physics/scene_generator.h"
#include "render/ball_colours.h"
#include "render/gl_functions.h"
#include "test_window.h"

namespace {

// parseGlVersion is expected to read the leading major.minor, and to set es only after the "OpenGL
// ES " prefix. Any other shape yields 0.0 and not ES: the fixed-function "OpenGL ES-CM", text that
// starts with words, a lone major, a non-numeric minor, the empty string and a null pointer.
TEST(GlVersion, ReadsMajorMinorAndEs) {
    const struct {
        const char* text;
        int major, minor;
        bool es;
    } cases[] = {
        {"2.1 Mesa 22.3.6", 2, 1, false},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", 4, 5, false},
        {"1.4 Mesa 22.3.6", 1, 4, false},
        {"10.12", 10, 12, false},
        {"OpenGL ES 2.0 (WebGL 1.0 (OpenGL ES 2.0 Chromium))", 2, 0, true},
        {"OpenGL ES 3.2 Mesa", 3, 2, true},
        {"OpenGL ES-CM 1.1", 0, 0, false}, // the fixed-function ES: no shaders
        {"", 0, 0, false},
        {"Mesa 2.1", 0, 0, false},
        {"2", 0, 0, false},
        {"2.x", 0, 0, false},
        {nullptr, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "null");
        const GlVersion version = parseGlVersion(c.text);
        EXPECT_EQ(version.major, c.major);
        EXPECT_EQ(version.minor, c.minor);
        EXPECT_EQ(version.es, c.es);
    }
}

using Proc = void (*)();
void anything() {}
const char* missingName = nullptr;
// With missingName null every lookup returns a non-null function. Otherwise only the one name that
// matches by strcmp comes back null, so each case makes exactly one entry point unavailable.
Proc lookUpAllBut(const char* name) {
    return missingName != nullptr && std::strcmp(name, missingName) == 0 ? nullptr : anything;
}

// The same table is reused, filled by the first load, so the null checks after each failed load
// show that a failure clears the entries already found. This holds whichever name was missing.
TEST(GlFunctionTable, AllOrNothing) {
    GlFunctions functions{};
    missingName = nullptr;
    EXPECT_TRUE(loadGlFunctions(lookUpAllBut, functions));
    EXPECT_NE(functions.uniform4fv, nullptr);
    for (const char* missing : {"glGenBuffers", "glLinkProgram", "glDisableVertexAttribArray"}) {
        missingName = missing;
        EXPECT_FALSE(loadGlFunctions(lookUpAllBut, functions)) << missing;
        EXPECT_EQ(functions.genBuffers, nullptr) << missing;
        EXPECT_EQ(functions.createProgram, nullptr) << missing;
    }
}

// The look the balls are drawn with: the scene's colour table and its count. The last test sets
// the count to zero to make the set-up refuse it.
SphereLook look() {
    SphereLook ballLook;
    ballLook.colours = ballColours;
    ballLook.colourCount = ballColourCount;
    return ballLook;
}

GlFunctions realFunctions() {
    GlFunctions functions{};
    EXPECT_TRUE(loadGlFunctions(glutGetProcAddress, functions));
    return functions;
}

// The driver's entry points, with one step made to fail and every shader, program and buffer
// counted in and out.
struct Faults {
    GlFunctions real;
    // Matched against the GL_SHADER_TYPE the driver reports for the shader whose compile status is
    // asked for. Zero matches no shader type, so nothing fails to compile.
    GLenum failingShader = 0; // the type whose compiling fails
    int failAfter = 0;        // compiles of that type that succeed first
    bool failLink = false;
    bool noBuffers = false;
    // Net counts, created minus deleted. Zero after a failed set-up means everything it made was
    // deleted again.
    int shaders = 0, programs = 0, buffers = 0;
} faults;

GLuint APIENTRY countedCreateShader(GLenum type) {
    ++faults.shaders;
    return faults.real.createShader(type);
}
void APIENTRY countedDeleteShader(GLuint shader) {
    --faults.shaders;
    faults.real.deleteShader(shader);
}
GLuint APIENTRY countedCreateProgram() {
    ++faults.programs;
    return faults.real.createProgram();
}
void APIENTRY countedDeleteProgram(GLuint program) {
    --faults.programs;
    faults.real.deleteProgram(program);
}
// When noBuffers is set, the driver is not called and nothing is counted: every name handed back
// is 0, as if no buffer could be made.
void APIENTRY faultyGenBuffers(GLsizei count, GLuint* names) {
    if (faults.noBuffers) {
        std::fill(names, names + count, 0u);
        return;
    }
    faults.buffers += count;
    faults.real.genBuffers(count, names);
}
// Only non-zero names are subtracted, matching faultyGenBuffers, which counts only names it got
// from the driver. The driver still receives the whole list.
void APIENTRY countedDeleteBuffers(GLsizei count, const GLuint* names) {
    for (GLsizei k = 0; k < count; ++k) {
        faults.buffers -= names[k] != 0 ? 1 : 0;
    }
    faults.real.deleteBuffers(count, names);
}
// Queries through the real getShaderiv so that asking for the type does not go back through
// faultyGetShaderiv.
GLint shaderType(GLuint shader) {
    GLint type = 0;
    faults.real.getShaderiv(shader, 0x8B4F /* GL_SHADER_TYPE */, &type);
    return type;
}
void APIENTRY faultyGetShaderiv(GLuint shader, GLenum what, GLint* value) {
    faults.real.getShaderiv(shader, what, value);
    if (what == 0x8B81 /* GL_COMPILE_STATUS */ &&
        GLenum(shaderType(shader)) == faults.failingShader) {
        *value = faults.failAfter-- > 0 ? *value : GL_FALSE;
    }
}
// A fixed log, truncated to the size the caller offers. The expected problem text ends without the
// trailing newline.
void APIENTRY faultyGetShaderInfoLog(GLuint, GLsizei size, GLsizei*, GlChar* log) {
    std::strncpy(log, "0:12(3): error: made to fail\n", std::size_t(size));
}
void APIENTRY faultyGetProgramiv(GLuint program, GLenum what, GLint* value) {
    faults.real.getProgramiv(program, what, value);
    if (what == 0x8B82 /* GL_LINK_STATUS */ && faults.failLink) {
        *value = GL_FALSE;
    }
}
// The expected problem "error: made to fail at link" shows that the log's inner newline becomes a
// space and the trailing one is dropped.
void APIENTRY faultyGetProgramInfoLog(GLuint, GLsizei size, GLsizei*, GlChar* log) {
    std::strncpy(log, "error: made to fail\nat link\n", std::size_t(size));
}

// Fetches the real entry points afresh on each call and swaps in ten wrappers; every other entry
// goes straight to the driver. It leaves the failure fields and counters as they were.
GlFunctions faultyFunctions() {
    faults.real = realFunctions();
    GlFunctions functions = faults.real;
    functions.createShader = countedCreateShader;
    functions.deleteShader = countedDeleteShader;
    functions.createProgram = countedCreateProgram;
    functions.deleteProgram = countedDeleteProgram;
    functions.genBuffers = faultyGenBuffers;
    functions.deleteBuffers = countedDeleteBuffers;
    functions.getShaderiv = faultyGetShaderiv;
    functions.getShaderInfoLog = faultyGetShaderInfoLog;
    functions.getProgramiv = faultyGetProgramiv;
    functions.getProgramInfoLog = faultyGetProgramInfoLog;
    return functions;
}

class SphereImpostors : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { openTestWindow(); }
    // Releasing after each test means every test starts with no impostors prepared, whatever the
    // last one left.
    void TearDown() override { releaseSphereImpostors(); }
};

// Whatever fails, the set-up says what, keeps nothing it made, and draws nothing after.
TEST_F(SphereImpostors, AFailedSetUpSaysWhyKeepsNothingAndDrawsNothing) {
    // The GL enum values of the two shader types, compared with what GL_SHADER_TYPE reports.
    constexpr GLenum vertexShader = 0x8B31;
    constexpr GLenum fragmentShader = 0x8B30;
    const struct {
        const char* name;
        GLenum failingShader;
        int failAfter;
        bool failLink, noBuffers;
        const char* problem;
    } cases[] = {
        {"vertex shader", vertexShader, 0, false, false,
         "vertex shader does not compile: 0:12(3): error: made to fail"},
        {"the exact-depth fragment shader", fragmentShader, 1, false, false,
         "fragment shader does not compile: 0:12(3): error: made to fail"},
        {"link", 0, 0, true, false, "shader program does not link: error: made to fail at link"},
        {"buffers", 0, 0, false, true, "cannot make the vertex buffers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GlFunctions functions = faultyFunctions();
        faults.failingShader = c.failingShader;
        faults.failAfter = c.failAfter;
        faults.failLink = c.failLink;
        faults.noBuffers = c.noBuffers;
        // Zeroed after faultyFunctions so that each case counts only what this prepare creates and
        // deletes.
        faults.shaders = faults.programs = faults.buffers = 0;
        std::string problem;
        EXPECT_FALSE(prepareSphereImpostors(functions, GlslTarget::Desktop120, 100, look(), nullptr,
                                            0, problem));
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(faults.shaders, 0) << "shaders left";
        EXPECT_EQ(faults.programs, 0) << "programs left";
        EXPECT_EQ(faults.buffers, 0) << "buffers left";
        // After a failure the module reports no capacity, will not reserve room, and a draw of one
        // ball straight ahead reports nothing in view.
        EXPECT_EQ(sphereImpostorCapacity(), 0);
        EXPECT_FALSE(reserveSphereImpostors(10));
        const Vector3 ball(0, 0, -100);
        const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const ImpostorCounts counts =
            drawSphereImpostors(&ball, 1, identity, identity, SphereLight{});
        EXPECT_EQ(counts.inView, 0);
    }
    // A table or look it cannot use.
    std::string problem;
    // A look with no colours, then a table whose entries are all null: both must be refused
    // without leaving capacity behind.
    SphereLook noColours = look();
    noColours.colourCount = 0;
    EXPECT_FALSE(prepareSphereImpostors(realFunctions(), GlslTarget::Desktop120, 10, noColours,
                                        nullptr, 0, problem));
    EXPECT_FALSE(prepareSphereImpostors(GlFunctions{}, GlslTarget::Desktop120, 10, look(), nullptr,
                                        0, problem));
    EXPECT_EQ(sphereImpostorCapacity(), 0);
}

// A thousand balls from the built-in camera, lit as the scene's light 0 lights them, through
// the impostors as prepared.
std::vector<std::uint8_t> drawPreparedThousand(ImpostorCounts& counts) {
    // Eye at (0, -50, 1000) looking along -z, with a 50 degree vertical view, near plane 10 and
    // far plane 1700 in the 640 x 480 viewport.
    placeBalls(1000, defaultSceneSeed);
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50.0, 640.0 / 480.0, 10.0, 1700.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, -50, 1000, 0, -50, 990, 0, 1, 0);
    GLfloat modelView[16];
    GLfloat projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    SphereLight light;
    // w = 1 makes it a point light at (0, 400, 0), above the room, given in the model-view space
    // just set.
    const float position[4] = {0, 400, 0, 1};
    std::copy(position, position + 4, light.position);
    for (int c = 0; c < 3; ++c) {
        light.ambient[c] = 0.5f;
        light.diffuse[c] = 1.0f;
        light.specular[c] = 1.0f;
    }
    light.shininess = 100.0f;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    counts = drawSphereImpostors(ballPositions, ballCount, modelView, projection, light);
    // Of the 1000 balls, more than 300 must survive culling, so the frames compared below really
    // hold balls.
    EXPECT_GT(counts.inView, 300);
    glutSwapBuffers();
    return readFrame();
}

std::vector<std::uint8_t> drawThousandBalls(GlslTarget target) {
    std::string problem;
    EXPECT_TRUE(prepareSphereImpostors(realFunctions(), target, 1000, look(), nullptr, 0, problem))
        << problem;
    ImpostorCounts counts;
    return drawPreparedThousand(counts);
}

// Counts channel bytes, not pixels, that differ by more than 2, over the shorter of the two
// frames.
int pixelsApart(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int apart = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        apart += std::abs(int(a[i]) - int(b[i])) > 2 ? 1 : 0;
    }
    return apart;
}

// The same body behind the OpenGL ES 2.0 prelude, which this desktop driver also takes.
TEST_F(SphereImpostors, TheEsFormDrawsWhatTheDesktopFormDraws) {
    const auto desktop = drawThousandBalls(GlslTarget::Desktop120);
    const auto es = drawThousandBalls(GlslTarget::Es100);
    int apart = 0;
    int lit = 0;
    for (std::size_t i = 0; i < desktop.size(); ++i) {
        apart += std::abs(int(desktop[i]) - int(es[i])) > 2 ? 1 : 0;
        lit += desktop[i] > 0 ? 1 : 0;
    }
    // More than 100000 of the 640 x 480 x 3 = 921600 channel bytes must be lit, so two blank
    // frames cannot pass as equal.
    EXPECT_GT(lit, 100000);
    EXPECT_EQ(apart, 0);
}

// OpenGL ES 2.0 and WebGL 1 write a depth only through GL_EXT_frag_depth: without it the
// exact program does not compile, and the front-plane program draws every ball, even those
// asked for exactly. Apart from the pillars and sprites it was kept for, the frame is the same.
TEST_F(SphereImpostors, OnEsWithoutFragDepthTheFrontPlaneProgramDrawsEveryBall) {
    // Prepared with the real entry points first: both programs compile, so exact depth is on, and
    // this frame is the reference.
    const auto both = drawThousandBalls(GlslTarget::Es100);
    EXPECT_TRUE(sphereImpostorsExactDepth());
    constexpr GLenum fragmentShader = 0x8B30;
    const GlFunctions functions = faultyFunctions();
    faults.failingShader = fragmentShader;
    faults.failAfter = 1; // the front plane's compiles, the exact one's does not
    faults.failLink = false;
    faults.noBuffers = false;
    faults.shaders = faults.programs = faults.buffers = 0;
    std::string problem;
    ASSERT_TRUE(
        prepareSphereImpostors(functions, GlslTarget::Es100, 1000, look(), nullptr, 0, problem))
        << problem;
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(sphereImpostorsExactDepth());
    // One program is kept, the front-plane one. Zero shaders means the exact program's shaders
    // were deleted along with the kept program's after linking.
    EXPECT_EQ(faults.programs, 1);
    EXPECT_EQ(faults.shaders, 0);
    // Asks for exact depth on every ball. counts.exact staying 0 shows each ball went through the
    // front-plane program. The flag is cleared again so later draws see the default.
    sphereDepthExactEverywhere = 1;
    ImpostorCounts counts;
    const auto frontOnly = drawPreparedThousand(counts);
    sphereDepthExactEverywhere = 0;
    EXPECT_EQ(counts.exact, 0);
    EXPECT_EQ(pixelsApart(both, frontOnly), 0);

    // The desktop's GLSL has the depth output: a failed exact program is a failed set-up there.
    faults.failAfter = 1;
    EXPECT_FALSE(prepareSphereImpostors(functions, GlslTarget::Desktop120, 1000, look(), nullptr, 0,
                                        problem));
    // The program count carries over as 1 from the ES set-up, so zero means that program was
    // deleted too, not only those made in this failed prepare.
    EXPECT_EQ(faults.programs, 0);
}

} // namespace
