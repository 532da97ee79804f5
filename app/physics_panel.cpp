#include "app/physics_panel.h"

#include <GL/freeglut.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/overlay_font.h"
#include "app/run_state.h"
#include "app/shoot.h"
#include "physics/scene.h"
#include "physics/simulation.h"

namespace {

constexpr int margin = 6;
constexpr int padding = 6;
constexpr int charWidth = 9; // the 9 x 15 font's advance
// The chart's height in lines of text, and how wide the figures' values are.
constexpr int chartLines = 6;
constexpr int valueWidth = 8;

PhysicsFigures shown;
bool chartLive = false;

const float energyColour[4] = {1.0f, 0.85f, 0.2f, 1.0f};
const float contactColour[4] = {0.3f, 0.9f, 1.0f, 1.0f};
const float textColour[4] = {1.0f, 1.0f, 0.85f, 1.0f};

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

// A line of a label and a value, the value ending in the panel's last column.
void figure(char* text, std::size_t size, std::size_t& used, const char* label, double value,
            int decimals) {
    const int width = physicsPanelColumns - static_cast<int>(std::strlen(label));
    char number[32];
    fitNumber(number, width < valueWidth ? width : valueWidth, value, decimals);
    append(text, size, used, "\n%s%*s", label, width, number);
}

// Lines of text from the top of the panel's text, one drawOverlayText call per colour.
struct Panel {
    int left;
    int top;
    int lineHeight;
    bool font;
};

// The baseline of line n, counted from the panel's first.
int baselineOf(const Panel& panel, int line) {
    return panel.top - padding - panel.lineHeight + 4 - line * panel.lineHeight;
}

void drawText(const Panel& panel, const char* text, int line, const float* colour) {
    glColor4fv(colour);
    const int x = panel.left + padding;
    const int baseline = baselineOf(panel, line);
    if (panel.font) {
        drawOverlayText(text, x, baseline, panel.lineHeight);
        glDisable(GL_TEXTURE_2D);
    } else {
        glRasterPos2i(x, baseline);
        glutBitmapString(GLUT_BITMAP_9_BY_15, reinterpret_cast<const unsigned char*>(text));
    }
}

int countLines(const char* text) {
    int lines = 1;
    for (const char* c = text; *c != '\0'; ++c) {
        lines += *c == '\n' ? 1 : 0;
    }
    return lines;
}

// A number at the left of a line and another ending in its last column.
void drawPair(const Panel& panel, int line, double left, const float* leftColour, double right,
              const float* rightColour) {
    char number[32];
    fitNumber(number, 9, left, 2);
    drawText(panel, number, line, leftColour);
    char aligned[32];
    fitNumber(number, 9, right, 1);
    std::snprintf(aligned, sizeof aligned, "%*s", physicsPanelColumns, number);
    drawText(panel, aligned, line, rightColour);
}

// The chart: the total energy and the contacts a time unit, each on its own scale, newest at the
// right, over the box from (x0, y0) to (x1, y1).
void drawChart(const Panel& panel, int firstLine) {
    const StripChart& chart = physicsChart;
    double lowest = 0.0;
    double highest = 0.0;
    double mostContacts = 0.0;
    bool any = false;
    for (int i = 0; i < chart.filled; ++i) {
        const int bin = chartBin(chart, i);
        const double e = chart.energy[bin];
        if (std::isfinite(e)) {
            lowest = any ? std::fmin(lowest, e) : e;
            highest = any ? std::fmax(highest, e) : e;
            any = true;
        }
        mostContacts = std::fmax(mostContacts, chart.contacts[bin] / StripChart::binWidth);
    }
    drawText(panel, "Last 30 time units", firstLine, textColour);
    drawPair(panel, firstLine + 1, highest, energyColour, mostContacts, contactColour);
    drawPair(panel, firstLine + 2 + chartLines, lowest, energyColour, 0.0, contactColour);
    char axis[32];
    std::snprintf(axis, sizeof axis, "-30%*s", physicsPanelColumns - 3, "now");
    drawText(panel, axis, firstLine + 3 + chartLines, textColour);
    drawText(panel, "energy", firstLine + 4 + chartLines, energyColour);
    char legend[32];
    std::snprintf(legend, sizeof legend, "%*s", physicsPanelColumns, "contacts/t");
    drawText(panel, legend, firstLine + 4 + chartLines, contactColour);

    // The box spans the chart's lines, between the baselines of the lines above and below.
    const int x0 = panel.left + padding;
    const int x1 = x0 + physicsPanelColumns * charWidth;
    const int y1 = baselineOf(panel, firstLine + 1) - 6;
    const int y0 = baselineOf(panel, firstLine + 2 + chartLines) + panel.lineHeight - 6;
    glColor4f(0.6f, 0.6f, 0.6f, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(x0 + 0.5f, y0 + 0.5f);
    glVertex2f(x1 - 0.5f, y0 + 0.5f);
    glVertex2f(x1 - 0.5f, y1 - 0.5f);
    glVertex2f(x0 + 0.5f, y1 - 0.5f);
    glEnd();
    if (chart.filled < 2) {
        return;
    }
    const double step = double(x1 - x0 - 2) / (StripChart::bins - 1);
    const double height = y1 - y0 - 3;
    const double spread = highest - lowest;
    auto x = [&](int i) { return float(x1 - 1.5 - (chart.filled - 1 - i) * step); };
    glColor4fv(contactColour);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < chart.filled; ++i) {
        const double rate = chart.contacts[chartBin(chart, i)] / StripChart::binWidth;
        const double share = mostContacts > 0.0 ? rate / mostContacts : 0.0;
        glVertex2f(x(i), float(y0 + 1.5 + share * height));
    }
    glEnd();
    glColor4fv(energyColour);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < chart.filled; ++i) {
        const double e = chart.energy[chartBin(chart, i)];
        const double share = spread > 0.0 ? (e - lowest) / spread : 0.5;
        glVertex2f(x(i), float(y0 + 1.5 + (std::isfinite(share) ? share : 0.5) * height));
    }
    glEnd();
}

} // namespace

void fitNumber(char* text, int width, double value, int decimals) {
    for (int places = decimals; places >= 0; --places) {
        if (std::snprintf(text, 32, "%.*f", places, value) <= width) {
            return;
        }
    }
    for (int places = 3; places >= 0; --places) {
        if (std::snprintf(text, 32, "%.*e", places, value) <= width) {
            return;
        }
    }
    std::snprintf(text, 32, "%s", "#");
}

void formatPhysicsText(char* text, std::size_t size, const PhysicsFigures& figures) {
    if (size == 0) {
        return;
    }
    text[0] = '\0';
    std::size_t used = 0;
    const SceneMeasures& m = figures.measures;
    append(text, size, used, "%s", "Physics, mass 1");
    append(text, size, used, "%s", "\nEnergy");
    figure(text, size, used, " kinetic", m.kinetic, 2);
    figure(text, size, used, " potential", m.potential, 2);
    figure(text, size, used, " total", m.total, 2);
    append(text, size, used, "%s", "\nMomentum");
    figure(text, size, used, " x", m.momentum.x(), 2);
    figure(text, size, used, " y", m.momentum.y(), 2);
    figure(text, size, used, " z", m.momentum.z(), 2);
    figure(text, size, used, " length", m.momentumLength, 2);
    append(text, size, used, "%s", "\nLast second");
    figure(text, size, used, " contacts", double(figures.contacts), 0);
    figure(text, size, used, " surface hits", double(figures.surfaceHits), 0);
    if (figures.notice != nullptr) {
        append(text, size, used, "\nB fired nothing:\n %s", figures.notice);
    }
}

void updatePhysicsFigures(bool stepped) {
    if (helpShown == 0) {
        chartLive = false;
        return;
    }
    if (!chartLive) {
        clearChart(physicsChart);
        chartLive = true;
    }
    shown.measures = measureScene();
    shown.contacts = lastSecondContacts;
    shown.surfaceHits = lastSecondSurfaceHits;
    if (stepped) {
        recordStep(physicsChart, timeStep, lastStepContacts, shown.measures.total);
    }
}

void restartPhysicsChart() {
    clearChart(physicsChart);
}

void drawPhysicsPanel() {
    const char* notice = shotNotice(glutGet(GLUT_ELAPSED_TIME));
    if (helpShown == 0 && notice == nullptr) {
        return;
    }
    shown.notice = notice;
    char text[1024];
    if (helpShown != 0) {
        formatPhysicsText(text, sizeof text, shown);
    } else {
        std::snprintf(text, sizeof text, "B fired nothing:\n %s", notice);
    }
    const int textLines = countLines(text);
    const int lines = helpShown != 0 ? textLines + chartLines + 5 : textLines;

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];
    const int lineHeight = glutBitmapHeight(GLUT_BITMAP_9_BY_15);

    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_TRANSFORM_BIT | GL_TEXTURE_BIT | GL_LINE_BIT);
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
    glLineWidth(1.0f);
    const bool font = prepareOverlayFont();

    const int right = width - margin;
    const int left = right - 2 * padding - physicsPanelColumns * charWidth;
    const int top = height - margin;
    const int bottom = top - 2 * padding - lines * lineHeight;
    glColor4f(0.0f, 0.0f, 0.1f, 0.75f);
    glRecti(left, bottom, right, top);

    const Panel panel{left, top, lineHeight, font};
    drawText(panel, text, 0, textColour);
    if (helpShown != 0) {
        drawChart(panel, textLines);
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
