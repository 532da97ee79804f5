/*
 * Spreads each simulated step over a ring of fixed-width bins. recordStep fills the newest bin up
 * to binWidth and then starts the next one, and once every bin is used it reuses the oldest.
 * chartBin maps an age, counted from the oldest, onto a position in the ring.
 */
#include "app/strip_chart.h"

namespace {

// 150 bins of 0.2 each make 30 time units.
constexpr double chartTime = StripChart::bins * StripChart::binWidth;
// Rounding: steps rarely divide bins exactly. A bin this close to covering its width is full, and
// time left over below it starts no new bin.
constexpr double slack = StripChart::binWidth * 1e-9;
constexpr double fullBin = StripChart::binWidth - slack;

void startBin(StripChart& chart, int bin) {
    chart.newest = bin;
    chart.newestCovered = 0.0;
    chart.energy[bin] = 0.0;
    chart.contacts[bin] = 0.0;
    if (chart.filled < StripChart::bins) {
        ++chart.filled;
    }
}

} // namespace

void clearChart(StripChart& chart) {
    chart.filled = 0;
    chart.newest = 0;
    chart.newestCovered = 0.0;
}

void recordStep(StripChart& chart, double step, long long contacts, double energy) {
    if (!(step > 0.0)) {
        return;
    }
    const double perTime = static_cast<double>(contacts) / step;
    double remaining = step;
    // A step this long would lap the ring, so the chart starts over and only the last chartTime of
    // the step is spread.
    if (step >= chartTime) {
        clearChart(chart);
        remaining = chartTime;
    }
    if (chart.filled == 0) {
        startBin(chart, 0);
    }
    // For example, with 0.15 covered and a step of 0.3: 0.05 fills the current bin, a new bin
    // takes 0.2, and a third takes the last 0.05.
    while (remaining > slack) {
        if (chart.newestCovered >= fullBin) {
            startBin(chart, (chart.newest + 1) % StripChart::bins);
        }
        const double room = StripChart::binWidth - chart.newestCovered;
        const double covered = remaining < room ? remaining : room;
        chart.contacts[chart.newest] += perTime * covered;
        chart.energy[chart.newest] = energy;
        chart.newestCovered += covered;
        remaining -= covered;
    }
}

int chartBin(const StripChart& chart, int i) {
    // Adding bins keeps the operand non-negative: with newest 2, filled 150 and i 0,
    // (2-149+0+150)%150 gives bin 3.
    return (chart.newest - (chart.filled - 1) + i + StripChart::bins) % StripChart::bins;
}
