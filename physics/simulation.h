// The simulation step: turns the scene, applies gravity once per call and advances the balls by
// timeStep from event to event (surface hits and ball contacts), answering one event per pass.
#pragma once

#include "geometry/vector3.h"

/// Called, while soundEnabled is set, for each ball contact the step finds, with the speed at
/// which the two centres approach along the line between them (scene units per time unit). It
/// must return at once. Null by default: the physics knows nothing of sound; the program points
/// it at the player.
extern void (*contactSound)(double closingSpeed);

/// Backstop on the passes of one call. A pass answers at most one event; when a call reaches
/// this many, it ends with every ball where the last answered event left it and drops the time
/// left. Far above what the scene needs (a handful of passes a call at time steps up to 10);
/// very large time steps reach it once the balls are fast.
inline constexpr int maxStepPasses = 1000;

/// Passes of the event loop in the last advanceSimulation call; maxStepPasses when the cap ended
/// it (that last pass answers nothing and moves nothing). For the exact engine: the entries it
/// took from its queue (events, cell crossings and stale predictions looked at again).
extern int lastStepPasses;

/// Ball-pair contacts answered in the last advanceSimulation call.
extern int lastStepContacts;

/// Surface hits (planes and pillars) answered in the last advanceSimulation call.
extern int lastStepSurfaceHits;

/// Events answered in the last advanceSimulation call: contacts and surface hits.
extern long long lastStepEvents;

/// Whether the last advanceSimulation call ended early, at its pass cap (classic) or its budget
/// (exact), dropping the rest of its time.
extern bool lastStepCapped;

/// Fills the first free burst slot (alpha <= 0, index order) with alpha 1, scale 1 at position;
/// does nothing when all are in use. Whether it found a free slot.
bool spawnBurst(const Vector3& position);

/// Which step advanceSimulation takes.
enum class PhysicsEngine {
    /// One event per pass of a loop over every ball and pair, pairs found by sampling their
    /// paths: the built-in scene's own step, made for at most builtInBallCount balls.
    Classic,
    /// Every event at its exact time, from a queue of predicted events over a grid of cells:
    /// any number of balls up to maxBalls.
    Exact,
};

/// The engine of this run. Classic unless the run chose otherwise.
extern PhysicsEngine physicsEngine;

/// "classic" or "exact".
const char* engineName(PhysicsEngine engine);

/// One step of simulated time timeStep with the chosen engine. Allocates nothing; no GL.
void advanceSimulation();

/// The classic step: sceneAngle += 0.1 degree unless followBall (above 360 it becomes 0),
/// v += timeStep * gravity for every ball but heldBall, then the event loop. Allocates nothing;
/// no GL.
void advanceClassic();
