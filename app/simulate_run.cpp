/*
 * Runs the physics for a fixed number of steps without drawing. It sums lastStepEvents over those
 * steps, prints one timing line, and then saves the balls.
 */
#include "app/simulate_run.h"

#include <chrono>
#include <cstdio>

#include "app/scene_files.h"
#include "physics/scene.h"
#include "physics/simulation.h"

void formatSimulationReport(char* line, std::size_t size, long long steps, int balls,
                            long long events, double seconds) {
    // Guards against dividing by zero: 2,000,000 events in 4 s gives 500000, and 0 seconds gives
    // 0.
    const double rate = seconds > 0.0 ? static_cast<double>(events) / seconds : 0.0;
    // For example, 4 s over 1000 steps gives 4000 microseconds per step.
    const double perStep = steps > 0 ? seconds * 1e6 / static_cast<double>(steps) : 0.0;
    std::snprintf(line, size,
                  "steps=%lld balls=%d events=%lld seconds=%.3f events_per_s=%.0f "
                  "us_per_step=%.3f",
                  steps, balls, events, seconds, rate, perStep);
}

int runSimulation(long long steps) {
    long long events = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long long step = 0; step < steps; ++step) {
        advanceSimulation();
        events += lastStepEvents;
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    char line[200];
    formatSimulationReport(line, sizeof line, steps, ballCount, events, seconds.count());
    std::puts(line);
    std::fflush(stdout);
    // The save comes after the report, so a failed save still reports the pace.
    return saveSceneAtEnd() ? 0 : 1;
}
