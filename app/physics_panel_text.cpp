/*
 * Formats the physics panel's figures and lays the panel out into a PhysicsPanelPlan.
 * updatePhysicsFigures, run from the idle callback, refreshes the file's shown figures and feeds
 * physicsChart. planPhysicsPanel formats shown into plan.body and adds the chart's labels and
 * strips. Layout hands out text positions counted from the panel's top and short strings from
 * plan.pieces, so everything the plan points to lives in the plan or in constants. chartLive makes
 * the chart start afresh each time the help panel comes back.
 */
#include "app/physics_panel.h"

#include <cmath>
#include <cstdio>
#include <cstring>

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

// The figures from the last idle call; planning sets only their notice.
PhysicsFigures shown;
// False while the help panel is hidden, so the next call made while it is shown clears the chart
// first.
bool chartLive = false;

const float backgroundColour[4] = {0.0f, 0.0f, 0.1f, 0.75f};
const float boxColour[4] = {0.6f, 0.6f, 0.6f, 1.0f};
const float energyColour[4] = {1.0f, 0.85f, 0.2f, 1.0f};
const float contactColour[4] = {0.3f, 0.9f, 1.0f, 1.0f};
const float textColour[4] = {1.0f, 1.0f, 0.85f, 1.0f};

// snprintf returns the length it would have written, so used is clamped to the terminator's index
// once the buffer fills; later calls then add nothing.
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

int countLines(const char* text) {
    int lines = 1;
    for (const char* c = text; *c != '\0'; ++c) {
        lines += *c == '\n' ? 1 : 0;
    }
    return lines;
}

// Lays texts out from the top of the panel, line by line.
struct Layout {
    PhysicsPanelPlan& plan;
    int lineHeight;
    int pieces = 0;

    // The baseline of line n, counted from the panel's first.
    int baselineOf(int line) const {
        return plan.top - padding - lineHeight + 4 - line * lineHeight;
    }

    void text(const char* text, int line, const float* colour) {
        // Texts beyond maxTexts are dropped without notice.
        if (plan.textCount < PhysicsPanelPlan::maxTexts) {
            plan.texts[plan.textCount++] = {text, plan.left + padding, baselineOf(line), colour};
        }
    }

    // A piece of text of the plan's own.
    char* piece() {
        // Pieces are handed out in turn; once the last one is reached, every later call gets that
        // same last piece again.
        return plan.pieces[pieces < PhysicsPanelPlan::maxTexts - 1 ? pieces++ : pieces];
    }

    // A number at the left of a line and another ending in its last column.
    void pair(int line, double left, const float* leftColour, double right,
              const float* rightColour) {
        char* number = piece();
        // Each number fits in 9 columns, so the pair takes at most 18 of the 19 columns and the
        // two never overlap.
        fitNumber(number, 9, left, 2);
        text(number, line, leftColour);
        char digits[32];
        fitNumber(digits, 9, right, 1);
        char* aligned = piece();
        std::snprintf(aligned, 32, "%*s", physicsPanelColumns, digits);
        text(aligned, line, rightColour);
    }
};

// The chart: the total energy and the contacts a time unit, each on its own scale, newest at the
// right, in a box over the chart's lines.
void planChart(Layout& layout, int firstLine) {
    PhysicsPanelPlan& plan = layout.plan;
    const StripChart& chart = physicsChart;
    double lowest = 0.0;
    double highest = 0.0;
    double mostContacts = 0.0;
    bool any = false;
    // Non-finite energies are left out of the range; contacts become a rate per time unit by
    // dividing by binWidth.
    for (int i = 0; i < chart.filled; ++i) {
        const int bin = chartBin(chart, i);
        const double e = chart.energy[bin];
        if (std::isfinite(e)) {
            // The first finite energy seeds both ends of the range; if there is none, both stay 0.
            lowest = any ? std::fmin(lowest, e) : e;
            highest = any ? std::fmax(highest, e) : e;
            any = true;
        }
        mostContacts = std::fmax(mostContacts, chart.contacts[bin] / StripChart::binWidth);
    }
    layout.text("Last 30 time units", firstLine, textColour);
    layout.pair(firstLine + 1, highest, energyColour, mostContacts, contactColour);
    // The bottom pair goes on the line just below the chartLines lines of the box.
    layout.pair(firstLine + 2 + chartLines, lowest, energyColour, 0.0, contactColour);
    char* axis = layout.piece();
    std::snprintf(axis, 32, "-30%*s", physicsPanelColumns - 3, "now");
    layout.text(axis, firstLine + 3 + chartLines, textColour);
    layout.text("energy", firstLine + 4 + chartLines, energyColour);
    char* legend = layout.piece();
    std::snprintf(legend, 32, "%*s", physicsPanelColumns, "contacts/t");
    layout.text(legend, firstLine + 4 + chartLines, contactColour);

    // The box spans the chart's lines, between the baselines of the lines above and below.
    const int x0 = plan.left + padding;
    const int x1 = x0 + physicsPanelColumns * charWidth;
    // With lineHeight 15, y1 - y0 = (7 * 15 - 6) - (15 - 6) = 90, which is exactly chartLines
    // lines.
    const int y1 = layout.baselineOf(firstLine + 1) - 6;
    const int y0 = layout.baselineOf(firstLine + 2 + chartLines) + layout.lineHeight - 6;
    plan.chart = true;
    plan.boxColour = boxColour;
    // Corners sit on half pixels so that the 1-pixel loop covers whole pixels just inside x0..x1
    // and y0..y1.
    const float corners[4][2] = {{x0 + 0.5f, y0 + 0.5f},
                                 {x1 - 0.5f, y0 + 0.5f},
                                 {x1 - 0.5f, y1 - 0.5f},
                                 {x0 + 0.5f, y1 - 0.5f}};
    std::memcpy(plan.box, corners, sizeof corners);
    plan.contactColour = contactColour;
    plan.energyColour = energyColour;
    // A single entry draws no line, so the strips wait until there are two.
    plan.stripPoints = chart.filled < 2 ? 0 : chart.filled;
    // Spacing depends on the chart's full bin count, so a partly filled chart starts at the right
    // edge and grows leftward. The newest point sits at x1 - 1.5, and a full chart's oldest at x0
    // + 0.5.
    const double step = double(x1 - x0 - 2) / (StripChart::bins - 1);
    // Points run from y0 + 1.5 up to y1 - 1.5, inside the box's lines.
    const double height = y1 - y0 - 3;
    const double spread = highest - lowest;
    for (int i = 0; i < plan.stripPoints; ++i) {
        const float x = float(x1 - 1.5 - (chart.filled - 1 - i) * step);
        const double rate = chart.contacts[chartBin(chart, i)] / StripChart::binWidth;
        // Rates are scaled to the busiest bin; with no contacts at all, the strip lies along the
        // bottom.
        const double share = mostContacts > 0.0 ? rate / mostContacts : 0.0;
        plan.contacts[i][0] = x;
        plan.contacts[i][1] = float(y0 + 1.5 + share * height);
        const double e = chart.energy[chartBin(chart, i)];
        // A flat energy (spread 0) or a non-finite sample is drawn at mid-height.
        const double level = spread > 0.0 ? (e - lowest) / spread : 0.5;
        plan.energy[i][0] = x;
        plan.energy[i][1] = float(y0 + 1.5 + (std::isfinite(level) ? level : 0.5) * height);
    }
}

} // namespace

void fitNumber(char* text, int width, double value, int decimals) {
    // text must hold 32 bytes. snprintf reports the full length even when it cuts, so a form that
    // is too wide is rejected rather than truncated. For example, 1234567 in 6 columns: every
    // fixed form has at least 7 characters, and "1.235e+06", "1.23e+06" and "1.2e+06" are also too
    // wide, so "1e+06" is kept.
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
    // This is reached when even the zero-place exponent form is too wide, for example with a width
    // of 4.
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
    // While the help panel is hidden, the chart is only marked stale and the scene is not
    // measured.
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
        // Only a step that was actually made is recorded, so a paused scene adds nothing to the
        // chart.
        recordStep(physicsChart, timeStep, lastStepContacts, shown.measures.total);
    }
}

void restartPhysicsChart() {
    clearChart(physicsChart);
}

bool planPhysicsPanel(PhysicsPanelPlan& plan, int width, int height, int lineHeight, int clock) {
    const char* notice = shotNotice(clock);
    if (helpShown == 0 && notice == nullptr) {
        return false;
    }
    // The notice is taken at planning time from clock, while the other figures come from the last
    // idle call.
    shown.notice = notice;
    // Only counts and flags are reset; old entries past textCount are never read by the drawer.
    plan.textCount = 0;
    plan.chart = false;
    plan.stripPoints = 0;
    if (helpShown != 0) {
        formatPhysicsText(plan.body, sizeof plan.body, shown);
    } else {
        std::snprintf(plan.body, sizeof plan.body, "B fired nothing:\n %s", notice);
    }
    const int textLines = countLines(plan.body);
    // The chart adds chartLines lines for the box and 5 label lines: the title, the top pair, the
    // bottom pair, the axis and the legend.
    const int lines = helpShown != 0 ? textLines + chartLines + 5 : textLines;
    plan.right = width - margin;
    // The panel is aligned to the right edge: 19 columns of 9 pixels plus padding on both sides
    // make it 183 pixels wide.
    plan.left = plan.right - 2 * padding - physicsPanelColumns * charWidth;
    plan.top = height - margin;
    plan.bottom = plan.top - 2 * padding - lines * lineHeight;
    plan.background = backgroundColour;
    Layout layout{plan, lineHeight};
    layout.text(plan.body, 0, textColour);
    if (helpShown != 0) {
        // The chart's labels start on the line just after the body's last line.
        planChart(layout, textLines);
    }
    return true;
}
