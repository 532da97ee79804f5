// The exact engine: balls move in straight lines from event to event, and every event (two
// centres reaching 40 apart while approaching, a centre reaching a collision surface) is
// answered at its exact time.
#pragma once

/// One step of simulated time timeStep: the scene turns and gravity is added as in the classic
/// step, then every event within the step is answered at its time. Allocates nothing once the
/// scene is set up; no GL.
void advanceExact();
