#include "app/reset.h"

#include "app/grab.h"
#include "app/physics_panel.h"
#include "app/run_state.h"
#include "app/scene_files.h"
#include "app/shoot.h"
#include "physics/scene.h"
#include "physics/scene_generator.h"
#include "physics/simulation.h"
#include "render/frame.h"

namespace {
float startSceneAngle = 0.0f;
Vector3 startCameraPosition;
PhysicsEngine startEngine = PhysicsEngine::Classic;
} // namespace

void rememberStartView() {
    startSceneAngle = sceneAngle;
    startCameraPosition = cameraPosition;
    startEngine = physicsEngine;
}

void resetScene() {
    dropHeldBall();
    // Balls fired beyond ten switched the run to the exact engine; it starts as it started.
    physicsEngine = startEngine;
    if (!placeLoadedScene()) {
        placeBalls(ballsChosen, sceneSeed);
    }
    for (int k = 0; k < maxBalls; ++k) {
        previousPositions[k] = Vector3();
    }
    sceneAngle = startSceneAngle;
    cameraPosition = startCameraPosition;
    simulatedTime = 0.0;
    stepsRequested = 0;
    // A start's first frame ages the fresh slots past 0, so later frames skip them.
    freshSceneFrame = framesDrawn;
    burstsFrozen = 0;
    restartPhysicsChart();
    clearShotNotice();
}
