// The strip chart's record: the total energy and the ball contacts over the last 30 time units
// of simulated time, in bins of a fixed width, in a ring that exists from the start.
#pragma once

struct StripChart {
    static constexpr int bins = 150;
    /// Simulated time a bin covers: 150 of them make the 30 time units shown.
    static constexpr double binWidth = 0.2;
    /// The total energy at the end of the last step that reached into each bin.
    double energy[bins] = {};
    /// Contacts counted into each bin: a step's contacts spread evenly over the time it covers.
    double contacts[bins] = {};
    /// The bin being filled, how much of its time is covered, and how many bins hold data (up
    /// to bins, the one being filled among them).
    int newest = 0;
    double newestCovered = 0.0;
    int filled = 0;
};

/// Empties the chart.
void clearChart(StripChart& chart);

/// Records one step of step time units that answered contacts and ended with energy: the bins it
/// covers, from where the last step ended, each get the energy and contacts times the share of
/// the step they cover. A step of 0 or less records nothing; one covering the whole chart (30
/// time units or more) fills it alone.
void recordStep(StripChart& chart, double step, long long contacts, double energy);

/// Bin i from the oldest (0) to the newest (filled - 1).
int chartBin(const StripChart& chart, int i);
