#include "web/page_frame.h"

#include <ctime>
#include <string>

#include "app/gles_panel.h"
#include "app/idle.h"
#include "app/run_state.h"
#include "app/screenshot.h"
#include "app/window.h"
#include "render/gles_frame.h"
#include "web/page.h"

void pageFrame() {
    // As on the desktop, the first frame shows the scene as it starts; a step comes before
    // each of the others.
    static bool first = true;
    if (!first) {
        stepSimulation();
    }
    first = false;
    // Full screen and back change the canvas's size; the browser tells no callback of ours.
    int width = 0;
    int height = 0;
    canvasSize(width, height);
    if (width != windowWidth || height != windowHeight) {
        onReshape(width, height);
    }
    drawGlesFrame();
}

void finishPageFrame() {
    if (helpShown != 0) {
        drawGlesHelpOverlay(glesPanelLineHeight);
    }
    ++framesDrawn;
    if (screenshotRequested != 0) {
        screenshotRequested = 0;
        const std::time_t seconds = std::time(nullptr);
        std::tm now{};
        localtime_r(&seconds, &now);
        offerFrameDownload(screenshotName(now, 1).c_str());
    }
}
