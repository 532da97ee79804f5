// The window's part on the page: the canvas's size, Escape, the end of the scene, and the two
// toolkit calls emscripten's GLUT lacks.
#include <GL/gl.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "app/controls.h"
#include "app/toolkit.h"
#include "app/window.h"
#include "platform/contact_sound.h"
#include "render/gles_frame.h"
#include "web/page.h"
#include "web/page_input.h"

int windowWidth = defaultWindowWidth;
int windowHeight = defaultWindowHeight;

void onReshape(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    glViewport(0, 0, width, height);
}

// The canvas always has pixels: the browser keeps its size within what WebGL draws.
bool windowDrawable() {
    return windowWidth > 0 && windowHeight > 0;
}

void drawWindowFrame() {
    // Full screen and back change the canvas's size; the browser tells no callback of ours.
    int width = 0;
    int height = 0;
    canvasSize(width, height);
    if (width != windowWidth || height != windowHeight) {
        onReshape(width, height);
    }
    drawGlesFrame();
}

void onKey(unsigned char key, int, int) {
    if (key == 27) {
        quitProgram(0);
    }
    onCommandKey(key);
}

// Escape or the end of a frame run: the loop stops, the last frame stays, and the page says so.
// The runtime ends too, so no input reaches the program afterwards.
void quitProgram(int status) {
    emscripten_cancel_main_loop();
    stopListening();
    stopContactSound();
    char text[160];
    if (status == 0) {
        std::snprintf(text, sizeof text, "The scene ended. Reload the page to start again.");
    } else {
        std::snprintf(text, sizeof text,
                      "The scene ended with status %d. Reload the page to start again.", status);
    }
    showPageMessage(PageMessage::Ended, text);
    std::fflush(stdout);
    emscripten_force_exit(status);
    __builtin_unreachable();
}

void glutSetWindowTitle(const char* title) {
    setPageTitle(title);
}

void glutFullScreenToggle() {
    toggleCanvasFullScreen();
}
