/*
 * Runs after the scene is drawn. It uses glesFrameOn to choose between the ES 2.0 and the
 * fixed-function version of each panel. It then counts the frame, writes any screenshots asked for
 * and, on the last frame of a frame run, saves the run's screenshot.
 */
#include "app/frame_end.h"

#include <cstdio>
#include <string>

#include "app/gles_panel.h"
#include "app/overlay.h"
#include "app/physics_panel.h"
#include "app/run_state.h"
#include "app/screenshot.h"

void finishFrame() {
    if (helpShown != 0) {
        if (glesFrameOn != 0) {
            drawGlesHelpOverlay(glesPanelLineHeight);
        } else {
            drawHelpOverlay();
        }
    }
    // With the help, or a shot's notice alone.
    if (glesFrameOn != 0) {
        drawGlesPhysicsPanel(glesPanelLineHeight);
    } else {
        drawPhysicsPanel();
    }
    ++framesDrawn;
    if (screenshotRequested > 0) {
        // The count is cleared before the write, so each press is used only once.
        const int presses = screenshotRequested;
        screenshotRequested = 0;
        takeScreenshot(presses);
    }
    // Checked for equality after the increment, so the run's file is written once, on frame
    // framesWanted.
    if (frameRunScreenshot != nullptr && framesDrawn == framesWanted) {
        std::string error;
        if (!saveFrameAs(frameRunScreenshot, error)) {
            std::fprintf(stderr, "spherarium: cannot save %s: %s\n", frameRunScreenshot,
                         error.c_str());
            frameRunFailed = 1;
        }
    }
}
