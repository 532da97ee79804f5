#include "app/window.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/controls.h"
#include "app/gles_panel.h"
#include "app/run_state.h"
#include "app/window_system.h"
#include "render/frame.h"
#include "render/gles_frame.h"
#include "render/scene_view.h"
#include "render/textures.h"

int windowWidth = defaultWindowWidth;
int windowHeight = defaultWindowHeight;

namespace {

// Until limitWindowToDriver runs, nothing is limited.
int maxWidth = 0;
int maxHeight = 0;
bool reshaped = false;
// The size of the last viewport set, and whether a smaller size has been asked for and the
// window is not known to have it yet.
WindowSize viewportSize{0, 0};
bool waitingForLimit = false;
bool limitTold = false;

bool withinLimit(int width, int height) {
    const WindowSize limited = limitWindowSize(width, height, maxWidth, maxHeight, maxWindowPixels);
    return limited.width >= width && limited.height >= height;
}

void tellLimit(WindowSize limited, int width, int height) {
    if (!limitTold) {
        limitTold = true;
        std::fprintf(stderr,
                     "spherarium: the window is kept to %dx%d, the most this driver can draw "
                     "(%dx%d asked for)\n",
                     limited.width, limited.height, width, height);
    }
}

// A size the driver cannot draw is replaced by one it can: asked for, told once, and no frame
// until it comes. Returns whether the size was too large.
bool keepWithinLimit(int width, int height) {
    if (maxWidth <= 0 || maxHeight <= 0 || withinLimit(width, height)) {
        return false;
    }
    const WindowSize limited = limitWindowSize(width, height, maxWidth, maxHeight, maxWindowPixels);
    tellLimit(limited, width, height);
    glutReshapeWindow(limited.width, limited.height);
    return true;
}

} // namespace

WindowSize limitWindowSize(int width, int height, int maxWidth, int maxHeight,
                           long long maxPixels) {
    long long w = std::clamp(width, 1, std::max(maxWidth, 1));
    long long h = std::clamp(height, 1, std::max(maxHeight, 1));
    if (w * h > maxPixels) {
        const double scale = std::sqrt(static_cast<double>(maxPixels) / static_cast<double>(w * h));
        w = std::max(1LL, static_cast<long long>(static_cast<double>(w) * scale));
        h = std::max(1LL, static_cast<long long>(static_cast<double>(h) * scale));
        // The square root may round up; step down, the longer side first.
        while (w * h > maxPixels && (w > 1 || h > 1)) {
            (w >= h ? w : h) -= 1;
        }
    }
    return {static_cast<int>(w), static_cast<int>(h)};
}

void limitInitialWindowSize() {
    const int width = glutGet(GLUT_INIT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    if (width <= 0 || height <= 0) {
        return;
    }
    const WindowSize limited = limitWindowSize(width, height, width, height, maxWindowPixels);
    if (limited.width < width || limited.height < height) {
        tellLimit(limited, width, height);
        glutInitWindowSize(limited.width, limited.height);
    }
}

void limitWindowToDriver() {
    GLint dimensions[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dimensions);
    maxWidth = dimensions[0];
    maxHeight = dimensions[1];
    // The square of the largest side within the pixels: a window manager keeps the window there.
    const WindowSize largest =
        limitWindowSize(maxWidth, maxHeight, maxWidth, maxHeight, maxWindowPixels);
    setLargestWindowSize(largest);
    const WindowSize now = serverWindowSize();
    waitingForLimit = keepWithinLimit(now.width, now.height);
}

bool windowDrawable() {
    if (!reshaped) {
        return false;
    }
    // The driver sizes its buffers from the X server's figure, which may be ahead of the
    // toolkit's: another program can resize the window between two frames (without a window
    // manager nothing holds it to its largest size), and a frame drawn at a size the driver
    // cannot draw crashes inside it. So the server is asked before every frame.
    const WindowSize now = serverWindowSize();
    if (waitingForLimit) {
        // The toolkit may report the size asked for before the server has it: wait until the
        // two agree.
        waitingForLimit = now.width != viewportSize.width || now.height != viewportSize.height;
    } else if (keepWithinLimit(now.width, now.height)) {
        waitingForLimit = true;
    }
    return !waitingForLimit;
}

void onReshape(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    reshaped = true;
    if (keepWithinLimit(width, height)) {
        waitingForLimit = true;
        return;
    }
    viewportSize = {width, height};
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
        // F12 presses that came just before it get the frame they were for.
        if (screenshotRequested > 0 && windowDrawable()) {
            drawWindowFrame();
        }
        quitProgram(0);
    }
    onCommandKey(key);
}

void onDisplay() {
    if (framesWanted == 0 && windowDrawable()) {
        drawWindowFrame();
    }
}

void drawWindowFrame() {
    if (glesFrameOn != 0) {
        drawGlesFrame();
    } else {
        drawFrame();
    }
}

void quitProgram(int status) {
    // The toolkit closes the window on the way out: that is not a close by the user.
    glutCloseFunc(nullptr);
    glDeleteTextures(4, textureIds);
    std::exit(status);
}
