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

/// Draws the panel in the top-right corner while the help panel is shown; otherwise only the
/// shot notice, while there is one. Lighting and depth off; restores every state, matrix and the
/// matrix mode it changed. Allocates nothing of its own.
void drawPhysicsPanel();
