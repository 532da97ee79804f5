#include "app/window.h"

#include <GL/freeglut.h>

#include <cstdlib>

#include "app/controls.h"
#include "render/scene_view.h"
#include "render/textures.h"

int windowWidth = defaultWindowWidth;
int windowHeight = defaultWindowHeight;

void onReshape(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    glViewport(0, 0, width, height);
    if (height > 0) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(50.0, static_cast<double>(width) / static_cast<double>(height), 10.0,
                       farPlane);
    }
    glMatrixMode(GL_MODELVIEW);
}

void onKey(unsigned char key, int, int) {
    if (key == 27) {
        quitProgram(0);
    }
    onCommandKey(key);
}

void quitProgram(int status) {
    glDeleteTextures(4, textureIds);
    std::exit(status);
}
