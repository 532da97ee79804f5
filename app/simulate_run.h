// --simulate: the physics alone, without a window, GL, sound or display, for a set number of
// steps; then one line with the pace.
#pragma once

#include <cstddef>

/// Writes the report line into line: "steps=K balls=N events=E seconds=S events_per_s=R
/// us_per_step=U", where R is E / S and U is S / K in microseconds (each 0 when its divisor is).
void formatSimulationReport(char* line, std::size_t size, long long steps, int balls,
                            long long events, double seconds);

/// Takes steps calls of advanceSimulation on the scene as it stands, timed with the steady
/// clock, prints the report on standard output and saves the balls (saveSceneAtEnd). Returns
/// the run's status: 0, or 1 when the balls could not be saved.
int runSimulation(long long steps);
