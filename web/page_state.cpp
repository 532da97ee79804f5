// The run's state as the page's script and its tests read it: what the keys, the mouse and the
// options set, and how far the loop has come.
#include <emscripten.h>

#include <cstdio>

#include "app/run_state.h"
#include "physics/held_ball.h"
#include "physics/scene.h"
#include "physics/simulation.h"
#include "render/velocity_arrows.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* pageState() {
    static char json[768];
    // The held ball's centre, or nulls while none is held.
    const bool holding = heldBall >= 0 && heldBall < ballCount;
    const Vector3 held = holding ? ballPositions[heldBall] : Vector3();
    char heldAt[96] = "null";
    if (holding) {
        std::snprintf(heldAt, sizeof heldAt, "[%.17g,%.17g,%.17g]", held.x(), held.y(), held.z());
    }
    std::snprintf(json, sizeof json,
                  "{\"frames\":%lld,\"steps\":%lld,\"timeStep\":%.17g,\"paused\":%d,\"help\":%d,"
                  "\"following\":%d,\"sound\":%d,\"angle\":%.9g,\"cameraZ\":%.17g,\"balls\":%d,"
                  "\"simulatedTime\":%.17g,\"engine\":\"%s\",\"arrows\":%d,\"held\":%d,"
                  "\"heldAt\":%s}",
                  framesDrawn, stepCalls, timeStep, simulationPaused, helpShown, followBall,
                  soundEnabled, static_cast<double>(sceneAngle), cameraPosition.z(), ballCount,
                  simulatedTime, engineName(physicsEngine), velocityArrowsShown,
                  holding ? heldBall : -1, heldAt);
    return json;
}
