#include "app/overlay.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstring>

#include "app/frame_rate.h"
#include "app/key_help.h"
#include "app/overlay_font.h"
#include "app/run_state.h"
#include "physics/scene.h"
#include "physics/simulation.h"
#include "platform/sound_player.h"

namespace {

constexpr int margin = 8;
constexpr int padding = 10;
constexpr int charWidth = 9; // the 9 x 15 font's advance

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

// The panel's extent in characters and lines, for its background.
void measure(const char* text, int& columns, int& lines) {
    columns = 0;
    lines = 1;
    int column = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            ++lines;
            column = 0;
        } else if (++column > columns) {
            columns = column;
        }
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

void drawHelpOverlay() {
    char text[2048];
    formatHelpText(text, sizeof text, currentHelpFigures());
    int columns = 0;
    int lines = 0;
    measure(text, columns, lines);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];

    // The toolkit moves down by this much at a line break.
    const int lineHeight = glutBitmapHeight(GLUT_BITMAP_9_BY_15);

    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_TRANSFORM_BIT | GL_TEXTURE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Window pixels, y up from the bottom-left corner.
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const bool fontTextureReady = prepareOverlayFont();

    const int top = height - margin;
    const int right = margin + 2 * padding + columns * charWidth;
    const int bottom = top - 2 * padding - lines * lineHeight;
    glColor4f(0.0f, 0.0f, 0.1f, 0.75f);
    glRecti(margin, bottom, right, top);

    glColor4f(1.0f, 1.0f, 0.85f, 1.0f);
    // The first line's baseline; the font reaches 4 pixels below it.
    const int x = margin + padding;
    const int baseline = top - padding - lineHeight + 4;
    if (fontTextureReady) {
        drawOverlayText(text, x, baseline, lineHeight);
    } else {
        glRasterPos2i(x, baseline);
        glutBitmapString(GLUT_BITMAP_9_BY_15, reinterpret_cast<const unsigned char*>(text));
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
