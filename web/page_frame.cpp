#include "web/page_frame.h"

#include <ctime>
#include <string>

#include "app/gles_panel.h"
#include "app/idle.h"
#include "app/run_state.h"
#include "app/screenshot.h"
#include "app/window.h"
#include "web/page.h"

void pageFrame() {
    // As the desktop's idle callback: a step, and in a frame run the frame with it; otherwise
    // the frame the toolkit's display callback would draw.
    stepSimulation();
    if (framesWanted == 0) {
        drawWindowFrame();
    }
}

void finishPageFrame() {
    if (helpShown != 0) {
        drawGlesHelpOverlay(glesPanelLineHeight);
    }
    drawGlesPhysicsPanel(glesPanelLineHeight); // with the help, or a shot's notice alone
    ++framesDrawn;
    if (screenshotRequested != 0) {
        screenshotRequested = 0;
        const std::time_t seconds = std::time(nullptr);
        std::tm now{};
        localtime_r(&seconds, &now);
        offerFrameDownload(screenshotName(now, 1).c_str());
    }
}
