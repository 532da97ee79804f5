#include "render/graphics.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cstdio>
#include <string>

#include "app/frame_rate.h"
#include "physics/scene.h"
#include "render/gl_functions.h"
#include "render/scene_impostors.h"
#include "render/sphere_impostors.h"
#include "render/textures.h"

GLuint burstListId = 0;
GLuint ballListId = 0;

namespace {

enum class Shaders { Untried, Ready, Failed };
Shaders shaders = Shaders::Untried;

struct SpriteVertex {
    GLfloat s, t;
    GLfloat x, y, z;
};

struct SpriteQuad {
    GLfloat normal[3];
    SpriteVertex vertices[4];
};

// Each rectangle twice, once wound counter-clockwise from either side.
constexpr SpriteQuad spriteQuads[4] = {
    {{0, 0, 1}, {{0, 0, -50, -40, 0}, {0, 1, 50, -40, 0}, {1, 1, 50, 40, 0}, {1, 0, -50, 40, 0}}},
    {{0, 0, -1}, {{0, 0, -50, 40, 0}, {0, 1, 50, 40, 0}, {1, 1, 50, -40, 0}, {1, 0, -50, -40, 0}}},
    {{1, 0, 0}, {{0, 0, 0, -40, 50}, {0, 1, 0, -40, -50}, {1, 1, 0, 40, -50}, {1, 0, 0, 40, 50}}},
    {{-1, 0, 0}, {{0, 0, 0, 40, 50}, {0, 1, 0, 40, -50}, {1, 1, 0, -40, -50}, {1, 0, 0, -40, 50}}},
};

void compileBurstList() {
    burstListId = glGenLists(1);
    glNewList(burstListId, GL_COMPILE);
    // Seen along z, both rectangles then stand at 45 degrees.
    glRotatef(-45.0f, 0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    for (const SpriteQuad& quad : spriteQuads) {
        glNormal3f(quad.normal[0], quad.normal[1], quad.normal[2]);
        for (const SpriteVertex& vertex : quad.vertices) {
            glTexCoord2f(vertex.s, vertex.t);
            glVertex3f(vertex.x, vertex.y, vertex.z);
        }
    }
    glEnd();
    glEndList();
}

// The toolkit builds its sphere afresh, with heap allocations, on every call; a list replays
// the same vertices and normals.
void compileBallList() {
    ballListId = glGenLists(1);
    if (ballListId == 0) {
        return;
    }
    glNewList(ballListId, GL_COMPILE);
    glutSolidSphere(20.0, 20, 20);
    glEndList();
}

std::string prepareShaders(int count) {
    const GlVersion version =
        parseGlVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    if (version.major < 2) {
        return "the OpenGL driver has no shaders (version 2.0 needed)";
    }
    GlFunctions functions{};
    if (!loadGlFunctions(glutGetProcAddress, functions)) {
        return "the OpenGL driver lacks shader functions";
    }
    std::string problem;
    prepareSceneImpostors(functions, version.es ? GlslTarget::Es100 : GlslTarget::Desktop120, count,
                          problem);
    return problem;
}

} // namespace

bool sphereShadersReady(int count) {
    if (sphereShadersOff != 0 || shaders == Shaders::Failed) {
        return false;
    }
    if (shaders == Shaders::Untried) {
        const std::string problem = prepareShaders(count);
        if (!problem.empty()) {
            shaders = Shaders::Failed;
            std::fprintf(stderr, "Spherarium: balls drawn as plain spheres, which is slower: %s\n",
                         problem.c_str());
            return false;
        }
        shaders = Shaders::Ready;
    }
    return reserveSphereImpostors(count);
}

void setUpGraphics() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

    // Replaced by the reshape callback before the first frame.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(50.0, 1.0, 10.0, 1700.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);

    const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat shininess[] = {100.0f};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT, GL_SHININESS, shininess);

    glEnable(GL_LIGHTING);
    // Given under the identity, so the light rides with the eye whatever the camera does.
    const GLfloat lightPosition[] = {0.0f, 400.0f, 0.0f, 1.0f};
    const GLfloat lightAmbient[] = {0.3f, 0.3f, 0.3f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glLightfv(GL_LIGHT0, GL_AMBIENT, lightAmbient);
    glEnable(GL_LIGHT0);
    const GLfloat modelAmbient[] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);

    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_TEXTURE_2D);

    loadTextures();
    compileBurstList();
    compileBallList();
    if (ballCount > builtInBallCount) {
        sphereShadersReady(ballCount); // before the first frame, which should not wait for it
    }

    // After the images are read, so their loading does not count in the first interval.
    fpsLastTime = glutGet(GLUT_ELAPSED_TIME);
}
