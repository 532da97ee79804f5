#include "physics/exact_engine.h"

#include "physics/simulation.h"

// Placeholder until the event-driven engine lands: the classic step, which holds any number of
// balls but costs N^2 a pass.
void advanceExact() {
    advanceClassic();
}
