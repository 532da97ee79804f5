// A brute-force exact step, written apart from the engine to check it: every call tests every
// pair and every ball against every surface at every event, with all balls on one clock, no
// grid and no queue, and its own root formulas. It reads and writes the scene's ball arrays.
#pragma once

/// One call: the scene turns as the step turns it, gravity is added, then every event up to
/// timeStep is answered at its time. Returns the events answered; stops (and returns -1) after
/// maxEvents, which no scene of the tests comes near.
int referenceStep(int maxEvents = 100000);
