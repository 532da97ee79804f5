// The run's state as the page's script and its tests read it: what the keys, the mouse and the
// options set, and how far the loop has come.
#include <emscripten.h>

#include <cstdio>

#include "app/run_state.h"
#include "physics/scene.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* pageState() {
    static char json[512];
    std::snprintf(json, sizeof json,
                  "{\"frames\":%lld,\"steps\":%lld,\"timeStep\":%.17g,\"paused\":%d,\"help\":%d,"
                  "\"following\":%d,\"sound\":%d,\"angle\":%.9g,\"cameraZ\":%.17g,\"balls\":%d,"
                  "\"simulatedTime\":%.17g}",
                  framesDrawn, stepCalls, timeStep, simulationPaused, helpShown, followBall,
                  soundEnabled, static_cast<double>(sceneAngle), cameraPosition.z(), ballCount,
                  simulatedTime);
    return json;
}
