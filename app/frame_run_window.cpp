// The frame run's watch over the desktop window: the page has none.
#include "app/frame_run.h"

#include <GL/freeglut.h>

#include <cstdio>

#include "app/run_state.h"
#include "app/window.h"
#include "app/window_system.h"

namespace {

void writeProgress(char* text, int size) {
    std::snprintf(text, static_cast<std::size_t>(size), " after %lld of %lld frames", framesDrawn,
                  framesWanted);
}

void onWindowClosed() {
    char progress[64];
    writeProgress(progress, sizeof progress);
    std::fprintf(stderr, "spherarium: the window was closed%s\n", progress);
    quitProgram(1);
}

} // namespace

void watchFrameRunWindow() {
    glutCloseFunc(onWindowClosed);
    endOnWindowLoss(writeProgress);
}
