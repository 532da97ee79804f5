// The physics panel beside the help panel: the scene's energy and momentum, the contacts and
// surface hits of the last second, why the last shot fired nothing, and a strip chart of the
// total energy and the contacts over the last 30 time units of simulated time.
#pragma once

#include <cstddef>

#include "app/strip_chart.h"
#include "physics/scene_measures.h"

/// What the panel shows besides the chart.
struct PhysicsFigures {
    SceneMeasures measures;
    long long contacts = 0;       // over the last second
    long long surfaceHits = 0;    // over the last second
    const char* notice = nullptr; // why the last shot fired nothing, while shown; null for none
};

/// Characters across the panel.
inline constexpr int physicsPanelColumns = 19;

/// The chart the panel draws: recorded while the panel is shown.
inline StripChart physicsChart;

/// value in at most width characters (and the terminator) into text: fixed with up to decimals
/// places, fewer as needed, then in exponent form; "#" when nothing fits.
void fitNumber(char* text, int width, double value, int decimals);

/// The panel's text, lines of at most physicsPanelColumns characters separated by '\n', into
/// text (truncated to size, always terminated); the chart's lines are drawn apart. Writes only
/// into text.
void formatPhysicsText(char* text, std::size_t size, const PhysicsFigures& figures);

/// The idle callback's part, while the help panel is shown: measures the scene for the panel
/// and, when a step was made, records it in the chart (which starts afresh when the panel comes
/// back after being hidden, and on a reset). Nothing while the panel is hidden.
void updatePhysicsFigures(bool stepped);

/// Empties the chart: the scene started afresh.
void restartPhysicsChart();

/// The panel laid out in window pixels (y up from the bottom-left corner), for either frame to
/// draw in this order: the background, the texts, the chart's box and its two strips. The texts
/// point into the plan itself: fill it where it stays.
struct PhysicsPanelPlan {
    struct Text {
        const char* text;
        int x;
        int baseline;
        const float* colour; // red, green, blue, alpha
    };
    static constexpr int maxTexts = 10;
    int left = 0, bottom = 0, right = 0, top = 0;
    const float* background = nullptr;
    Text texts[maxTexts] = {};
    int textCount = 0;
    bool chart = false;
    float box[4][2] = {};
    const float* boxColour = nullptr;
    int stripPoints = 0; // in each strip, 0 when the chart has too little to draw
    float contacts[StripChart::bins][2] = {};
    const float* contactColour = nullptr;
    float energy[StripChart::bins][2] = {};
    const float* energyColour = nullptr;
    char body[1024] = {};
    char pieces[maxTexts][32] = {};
};

/// Lays the panel out for a viewport width x height pixels and lines lineHeight apart, at clock
/// (ms): the figures and the chart while the help panel is shown, else the shot notice alone.
/// False, with the plan untouched, when there is nothing to show. Allocates nothing.
bool planPhysicsPanel(PhysicsPanelPlan& plan, int width, int height, int lineHeight, int clock);

/// Draws the panel in the top-right corner while the help panel is shown; otherwise only the
/// shot notice, while there is one. Lighting and depth off; restores every state, matrix and the
/// matrix mode it changed. Allocates nothing of its own.
void drawPhysicsPanel();
