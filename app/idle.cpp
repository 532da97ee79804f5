#include "app/idle.h"

#include <GL/freeglut.h>

#include <chrono>

#include "app/frame_rate.h"
#include "app/run_state.h"
#include "physics/simulation.h"

void stepSimulation() {
    const auto start = std::chrono::steady_clock::now();
    advanceSimulation();
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    ++stepCalls;
    stepMicroseconds += spent.count();
    updateFrameRate();
    glutPostRedisplay();
}
