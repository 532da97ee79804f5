// The physics panel's record and text, and the throw of a held ball: pure functions, no display.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>

#include "app/grab.h"
#include "app/physics_panel.h"
#include "app/strip_chart.h"

namespace {

// Energies and contact counts, oldest bin first.
std::string bins(const StripChart& chart) {
    std::ostringstream out;
    for (int i = 0; i < chart.filled; ++i) {
        const int bin = chartBin(chart, i);
        out << chart.energy[bin] << ":" << chart.contacts[bin] << " ";
    }
    return out.str();
}

TEST(StripChart, StepsFillBinsOfFixedTimeWithTheirShareOfContacts) {
    StripChart chart;
    clearChart(chart);
    recordStep(chart, 0.0, 5, 9.0);  // no time: nothing
    recordStep(chart, -0.6, 5, 9.0); // backward: nothing
    EXPECT_EQ(chart.filled, 0);
    // 0.5 time units: two and a half bins of 0.2, each its share of the 10 contacts.
    recordStep(chart, 0.5, 10, 100.0);
    EXPECT_EQ(bins(chart), "100:4 100:4 100:2 ");
    // The next step completes the half bin and goes on.
    recordStep(chart, 0.3, 3, 90.0);
    EXPECT_EQ(bins(chart), "100:4 100:4 90:3 90:2 ");
    EXPECT_DOUBLE_EQ(chart.newestCovered, 0.2);
    // Steps of 0.6 do not divide the bins exactly in binary: a bin a hair short is full.
    clearChart(chart);
    for (int step = 0; step < 10; ++step) {
        recordStep(chart, 0.6, 0, 1.0);
    }
    EXPECT_EQ(chart.filled, 30);
}

TEST(StripChart, KeepsTheLastThirtyTimeUnits) {
    StripChart chart;
    clearChart(chart);
    // 100 steps of 0.6 make 60 time units; the chart keeps the last 150 bins, the last 50 steps.
    for (int step = 0; step < 100; ++step) {
        recordStep(chart, 0.6, step, double(step));
    }
    ASSERT_EQ(chart.filled, StripChart::bins);
    for (int i = 0; i < StripChart::bins; ++i) {
        const int bin = chartBin(chart, i);
        const int step = 50 + i / 3;
        EXPECT_EQ(chart.energy[bin], double(step)) << i;
        EXPECT_NEAR(chart.contacts[bin], step / 3.0, 1e-9) << i;
    }
    // A step as long as the chart fills it alone.
    recordStep(chart, 45.0, 450, 7.0);
    EXPECT_EQ(chart.filled, StripChart::bins);
    for (int i = 0; i < StripChart::bins; ++i) {
        EXPECT_EQ(chart.energy[chartBin(chart, i)], 7.0);
        EXPECT_NEAR(chart.contacts[chartBin(chart, i)], 2.0, 1e-9);
    }
}

TEST(PhysicsPanel, NumbersFitTheirColumns) {
    const struct {
        double value;
        int width;
        int decimals;
        const char* shown;
    } cases[] = {
        {283.914, 8, 2, "283.91"},
        {-3.956, 8, 2, "-3.96"},
        {0.0, 8, 2, "0.00"},
        {123456.78, 8, 2, "123456.8"},
        {62500000.4, 8, 2, "62500000"},
        {1.5e12, 8, 2, "1.50e+12"},
        {-1.5e12, 8, 2, "-1.5e+12"},
        {412000, 6, 0, "412000"},
        {4120000, 6, 0, "4e+06"},
        {1e300, 3, 2, "#"},
    };
    for (const auto& c : cases) {
        char text[32];
        fitNumber(text, c.width, c.value, c.decimals);
        EXPECT_STREQ(text, c.shown) << c.value;
    }
}

TEST(PhysicsPanel, TextShowsEveryFigureWithinTheColumns) {
    PhysicsFigures figures;
    figures.measures.kinetic = 72.666;
    figures.measures.potential = 211.244;
    figures.measures.total = 283.91;
    figures.measures.momentum = Vector3(-3.96, 23.32, -5.13);
    figures.measures.momentumLength = 24.2;
    figures.contacts = 12;
    figures.surfaceHits = 4012;
    char text[1024];
    formatPhysicsText(text, sizeof text, figures);
    EXPECT_STREQ(text, "Physics, mass 1\n"
                       "Energy\n"
                       " kinetic      72.67\n"
                       " potential   211.24\n"
                       " total       283.91\n"
                       "Momentum\n"
                       " x            -3.96\n"
                       " y            23.32\n"
                       " z            -5.13\n"
                       " length       24.20\n"
                       "Last second\n"
                       " contacts        12\n"
                       " surface hits  4012");

    // The largest figures and a notice still fit.
    figures.measures.kinetic = 5.5e13;
    figures.measures.potential = -62500000.25;
    figures.measures.momentum = Vector3(-123456789.0, 1e-300, 0);
    figures.contacts = 123456789;
    figures.surfaceHits = 99999999;
    figures.notice = "100,000 balls max";
    formatPhysicsText(text, sizeof text, figures);
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_LE(line.size(), std::size_t(physicsPanelColumns)) << line;
    }
    EXPECT_EQ(count, 15);
    EXPECT_NE(std::string(text).find("B fired nothing:\n 100,000 balls max"), std::string::npos);
    // Cut short, it stays terminated within the buffer.
    char shortText[9];
    std::memset(shortText, '#', sizeof shortText);
    formatPhysicsText(shortText, 8, figures);
    EXPECT_STREQ(shortText, "Physics");
    EXPECT_EQ(shortText[8], '#');
}

TEST(Throw, TheVelocityOverTheLastFiftyMilliseconds) {
    const struct {
        const char* name;
        // Notes: x of the centre, simulated time, clock.
        std::initializer_list<std::array<double, 3>> notes;
        int now;
        double vx;
    } cases[] = {
        {"a steady move", {{0, 0.0, 0}, {6, 0.6, 10}, {12, 1.2, 20}}, 25, 10.0},
        // The pointer moved once in the window; the ball then stood still: the throw is the
        // mean, not the last step's nothing.
        {"moved, then still",
         {{0, 0.0, 0}, {6, 0.6, 10}, {6, 1.2, 20}, {6, 1.8, 30}},
         31,
         10.0 / 3},
        // Only the last 50 ms count.
        {"long ago fast", {{0, 0.0, 0}, {90, 0.6, 10}, {90, 1.2, 100}, {93, 1.8, 110}}, 111, 5.0},
        // With none that recent but the newest, the one before it.
        {"slow frames", {{0, 0.0, 0}, {12, 0.6, 200}}, 220, 20.0},
        {"faster than the cap", {{0, 0.0, 0}, {600, 0.6, 10}}, 12, 40.0},
        {"the scene stood still", {{0, 5.0, 0}, {6, 5.0, 10}, {9, 5.0, 20}}, 21, 0.0},
        {"just grabbed", {{0, 0.0, 0}}, 1, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HoldTrail trail;
        for (const auto& note : c.notes) {
            noteHold(trail, Vector3(note[0], 5, 5), note[1], int(note[2]));
        }
        const Vector3 v = throwVelocity(trail, c.now, 40.0);
        EXPECT_NEAR(v.x(), c.vx, 1e-9);
        EXPECT_EQ(v.y(), 0.0);
        EXPECT_EQ(v.z(), 0.0);
    }
    // A full ring keeps the newest notes.
    HoldTrail trail;
    for (int k = 0; k < 3 * HoldTrail::capacity; ++k) {
        noteHold(trail, Vector3(k, 0, 0), 0.5 * k, 1000 + k);
    }
    EXPECT_NEAR(throwVelocity(trail, 1000 + 3 * HoldTrail::capacity, 40.0).x(), 2.0, 1e-9);
}

} // namespace
