/*
 * The idle callback that drives each frame. It ends a finished frame run, steers a held ball and
 * makes at most one timed simulation step. It then updates the sound, the panel figures and the
 * frame rate. Step costs and contact counts build up over each interval and are published, with
 * the frame count, when the window title gets a new rate.
 */
#include "app/idle.h"

#include "app/toolkit.h"

#include <chrono>

#include "app/frame_rate.h"
#include "app/frame_run.h"
#include "app/grab.h"
#include "app/physics_panel.h"
#include "app/run_state.h"
#include "app/window.h"
#include "physics/simulation.h"
#include "platform/contact_sound.h"
#include "render/frame.h"

namespace {

void timedStep() {
    const auto start = std::chrono::steady_clock::now();
    advanceSimulation();
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    ++stepCalls;
    stepMicroseconds += spent.count();
    ++intervalStepCalls;
    intervalStepMicroseconds += spent.count();
    intervalContacts += lastStepContacts;
    intervalSurfaceHits += lastStepSurfaceHits;
    simulatedTime += timeStep;
}

void publishInterval() {
    lastSecondStepMicroseconds =
        intervalStepCalls > 0 ? intervalStepMicroseconds / static_cast<double>(intervalStepCalls)
                              : -1.0;
    lastSecondContacts = intervalContacts;
    lastSecondFrames =
        fpsLastInterval > 0 ? (framesDrawn - intervalStartFrames) * 1000 / fpsLastInterval : 0;
    intervalStartFrames = framesDrawn;
    lastSecondSurfaceHits = intervalSurfaceHits;
    intervalStepCalls = 0;
    intervalStepMicroseconds = 0.0;
    intervalContacts = 0;
    intervalSurfaceHits = 0;
}

} // namespace

void stepSimulation() {
    if (frameRunComplete()) {
        endFrameRun();
    }
    // While paused, a step is made only when N presses are owed, one per call.
    const bool stepping = simulationPaused == 0 || stepsRequested > 0;
    steerHeldBall(stepping);
    if (stepping) {
        if (simulationPaused != 0) {
            --stepsRequested;
        }
        timedStep();
    }
    noteHeldBall();
    updatePhysicsFigures(stepping);
    updateContactSound(); // a contact that waited for the gap since the last start
    // Bursts stay frozen while paused, except on the first frame of a fresh scene.
    burstsFrozen = stepping || framesDrawn == freshSceneFrame ? 0 : 1;
    if (updateFrameRate()) {
        publishInterval();
    }
    if (framesWanted > 0) {
        // The toolkit draws only a window it sees on the screen; a frame run draws its frames
        // wherever the window is, one a step.
        if (windowDrawable()) {
            drawWindowFrame();
        }
    } else {
        glutPostRedisplay();
    }
}
