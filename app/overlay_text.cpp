#include "app/overlay.h"

#include <cstdio>
#include <cstring>

#include "app/frame_rate.h"
#include "app/key_help.h"
#include "app/run_state.h"
#include "physics/scene.h"
#include "physics/simulation.h"
#include "platform/sound_player.h"

namespace {

// Appends to text at used; stops quietly at the end of the buffer.
void append(char* text, std::size_t size, std::size_t& used, const char* format, auto... values) {
    if (used + 1 >= size) {
        return;
    }
    const int written = std::snprintf(text + used, size - used, format, values...);
    if (written > 0) {
        used += static_cast<std::size_t>(written);
        if (used >= size) {
            used = size - 1;
        }
    }
}

// One figure of the panel on a line of its own: its name in a column, then its value.
void figure(char* text, std::size_t size, std::size_t& used, const char* name, const char* format,
            auto... values) {
    append(text, size, used, "\n%-15s ", name);
    append(text, size, used, format, values...);
}

// A count with its thousands grouped: 100,000.
void groupDigits(char* text, std::size_t size, long long count) {
    char digits[32];
    const int length = std::snprintf(digits, sizeof digits, "%lld", count);
    std::size_t used = 0;
    for (int k = 0; k < length && used + 1 < size; ++k) {
        const int left = length - k; // digits from here to the end
        if (k > 0 && digits[k - 1] != '-' && left % 3 == 0 && used + 2 < size) {
            text[used++] = ',';
        }
        text[used++] = digits[k];
    }
    text[used] = '\0';
}

// The time step to 9 decimals without trailing zeros: what the keys' steps of 0.1 meant.
void formatTimeStep(char (&text)[32], double step) {
    if (!(step > -1e9 && step < 1e9)) {
        std::snprintf(text, sizeof text, "%.4g", step);
        return;
    }
    std::snprintf(text, sizeof text, "%.9f", step);
    char* end = text + std::strlen(text);
    while (end[-1] == '0') {
        *--end = '\0';
    }
    if (end[-1] == '.') {
        *--end = '\0';
    }
    if (std::strcmp(text, "-0") == 0) {
        std::strcpy(text, "0");
    }
}

} // namespace

HelpFigures currentHelpFigures() {
    return {timeStep,
            simulationPaused != 0,
            soundEnabled != 0,
            followBall != 0,
            lastSecondFrames,
            simulatedTime,
            lastSecondStepMicroseconds,
            lastStepPasses,
            lastSecondContacts,
            ballCount,
            engineName(physicsEngine),
            soundProblem(collisionSoundFile)};
}

void formatHelpText(char* text, std::size_t size, const HelpFigures& figures) {
    if (size == 0) {
        return;
    }
    text[0] = '\0';
    std::size_t used = 0;
    append(text, size, used, "%s", "Spherarium: keys (H hides this)");
    for (const KeyHelp& key : keyHelp) {
        append(text, size, used, "\n%-13s %s", key.keys, key.effect);
    }
    append(text, size, used, "%s", "\n");
    char balls[32];
    groupDigits(balls, sizeof balls, figures.balls);
    // One line for both: the panel already fills most of a 480-pixel window.
    figure(text, size, used, "Balls", "%s (%s engine)", balls, figures.engine);
    char step[32];
    formatTimeStep(step, figures.timeStep);
    figure(text, size, used, "Time step", "%s", step);
    figure(text, size, used, "Scene", "%s", figures.paused ? "paused" : "running");
    if (figures.soundProblem != nullptr) {
        figure(text, size, used, "Sound", "off: %s (F4: %s)", figures.soundProblem,
               figures.soundOn ? "on" : "off");
    } else {
        figure(text, size, used, "Sound", "%s", figures.soundOn ? "on" : "off");
    }
    figure(text, size, used, "Camera", "%s", figures.following ? "following the red ball" : "free");
    if (figures.frameRate >= 0) {
        figure(text, size, used, "Frames", "%lld per second", figures.frameRate);
    } else {
        figure(text, size, used, "Frames", "%s", "-");
    }
    figure(text, size, used, "Simulated time", "%.1f", figures.simulatedTime);
    if (figures.stepMicroseconds >= 0.0) {
        // 0xB5 is the micro sign in the bitmap font's Latin-1 set.
        figure(text, size, used, "Step cost", "%.2f \xb5s mean, last second",
               figures.stepMicroseconds);
    } else {
        figure(text, size, used, "Step cost", "%s", "- (no step in the last second)");
    }
    figure(text, size, used, "Passes", "%d in the last step", figures.passes);
    figure(text, size, used, "Contacts", "%lld in the last second", figures.contacts);
}

HelpPanelLayout helpPanelLayout(const char* text, int height, int lineHeight) {
    // The panel's extent in characters and lines, for its background.
    int columns = 0;
    int lines = 1;
    int column = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            ++lines;
            column = 0;
        } else if (++column > columns) {
            columns = column;
        }
    }
    HelpPanelLayout layout;
    layout.top = height - helpPanelMargin;
    layout.right = helpPanelMargin + 2 * helpPanelPadding + columns * helpPanelCharWidth;
    layout.bottom = layout.top - 2 * helpPanelPadding - lines * lineHeight;
    layout.left = helpPanelMargin;
    // The first line's baseline; the font reaches 4 pixels below it.
    layout.textX = helpPanelMargin + helpPanelPadding;
    layout.baseline = layout.top - helpPanelPadding - lineHeight + 4;
    return layout;
}
