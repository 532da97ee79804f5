/*
 * Counts idle calls between title updates. Once more than a second of toolkit time has passed, it
 * turns the count into a per-second rate for the window title.
 */
#include "app/frame_rate.h"

#include "app/toolkit.h"

#include <cstdio>

bool countFrame(int now, char (&title)[fpsTitleSize]) {
    const long long elapsed = static_cast<long long>(now) - fpsLastTime;
    // Example: 120 calls over 1500 ms give 120 * 1000 / 1500 = 80.
    if (elapsed > 1000) {
        // Wide arithmetic: the product and the difference cannot overflow, the quotient fits.
        const long long rate = static_cast<long long>(fpsFrames) * 1000 / elapsed;
        std::snprintf(title, fpsTitleSize, "Fps:%f", static_cast<double>(rate));
        fpsLastRate = rate;
        fpsLastInterval = elapsed;
        fpsFrames = 0;
        fpsLastTime = now;
        return true;
    }
    fpsFrames = fpsFrames + 1;
    return false;
}

bool updateFrameRate() {
    char title[fpsTitleSize];
    if (countFrame(glutGet(GLUT_ELAPSED_TIME), title)) {
        glutSetWindowTitle(title);
        return true;
    }
    return false;
}
