/*
 * Maps the toolkit's special keys and the ordinary command keys onto the shared run state. Each
 * case flips a flag, nudges a number or calls into reset, shooting or sound. onSpecialKey asks for
 * a redisplay after any key. onCommandKey returns early for a key it does not handle, so only
 * handled keys redraw.
 */
#include "app/controls.h"

#include "app/toolkit.h"

#include "app/reset.h"
#include "app/run_state.h"
#include "app/shoot.h"
#include "physics/scene.h"
#include "platform/contact_sound.h"
#include "render/velocity_arrows.h"

void onSpecialKey(int key, int, int) {
    switch (key) {
    case GLUT_KEY_F1:
        timeStep = timeStep + 0.1;
        break;
    case GLUT_KEY_F2:
        // Unbounded on purpose: the step may reach zero (the scene stops) or go negative.
        timeStep = timeStep - 0.1;
        break;
    case GLUT_KEY_F3:
        // XOR with 1 flips between 0 and 1. The angle is zeroed so that the new camera mode starts
        // from an unturned scene.
        followBall = followBall ^ 1;
        sceneAngle = 0.0f;
        break;
    case GLUT_KEY_F4:
        soundEnabled = soundEnabled ^ 1;
        if (soundEnabled == 0) {
            stopContactSound(); // off means silent now, not after the sound still playing
        }
        break;
    case GLUT_KEY_LEFT:
        sceneAngle = sceneAngle + 10.0f;
        break;
    case GLUT_KEY_RIGHT:
        sceneAngle = sceneAngle - 10.0f;
        break;
    case GLUT_KEY_UP:
        cameraPosition += Vector3(0, 0, -10);
        break;
    case GLUT_KEY_DOWN:
        cameraPosition += Vector3(0, 0, 10);
        break;
    case GLUT_KEY_F11:
        // Back to the window restores its size and place; reshape fits the projection.
        glutFullScreenToggle();
        break;
    case GLUT_KEY_F12:
        // A count, not a flag: finishFrame hands the number of presses to takeScreenshot, so two
        // presses before one frame still give two files.
        ++screenshotRequested;
        break;
    default:
        break;
    }
    glutPostRedisplay();
}

void onCommandKey(unsigned char key) {
    switch (key) {
    case 'h':
    case 'H':
    case '?':
        helpShown = helpShown ^ 1;
        break;
    case 'p':
    case 'P':
    case ' ':
        simulationPaused = simulationPaused ^ 1;
        // Steps still owed are dropped on both pausing and resuming, so N presses made earlier
        // never carry over.
        stepsRequested = 0;
        break;
    case 'n':
    case 'N':
        // N counts only while paused; stepSimulation spends one request per idle call.
        if (simulationPaused != 0) {
            ++stepsRequested;
        }
        break;
    case 'r':
    case 'R':
        resetScene();
        break;
    case 'b':
    case 'B':
        fireBall(glutGet(GLUT_ELAPSED_TIME));
        break;
    case 'v':
    case 'V':
        velocityArrowsShown = velocityArrowsShown ^ 1;
        break;
    default:
        return;
    }
    glutPostRedisplay();
}
