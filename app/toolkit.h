// The window toolkit the keys, the mouse and the frame-rate title go through: freeglut on the
// desktop; on the web, emscripten's GLUT and the two calls it lacks, which the page makes
// through the browser (web/page_toolkit.cpp).
#pragma once

#ifdef __EMSCRIPTEN__
#include <GL/glut.h>

/// The page's title.
void glutSetWindowTitle(const char* title);
/// The browser's full screen for the canvas, or back to the page.
void glutFullScreenToggle();
#else
#include <GL/freeglut.h>
#endif
