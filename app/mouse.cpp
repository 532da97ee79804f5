#include "app/mouse.h"

#include "app/toolkit.h"

#include "app/grab.h"
#include "app/window.h"
#include "physics/held_ball.h"
#include "physics/scene.h"

namespace {
bool dragging = false;
int dragX = 0;

// The X server numbers the wheel as buttons 4 and 5; the toolkit counts from 0.
constexpr int wheelUpButton = 3;
constexpr int wheelDownButton = 4;
} // namespace

void onMouseButton(int button, int state, int x, int y) {
    if (button == GLUT_LEFT_BUTTON) {
        if (state == GLUT_DOWN) {
            // A press on a ball holds it; anywhere else it turns the scene.
            dragging = !grabBallAt(x, y);
        } else {
            releaseHeldBall();
            dragging = false;
        }
        dragX = x;
    } else if (state == GLUT_DOWN && (button == wheelUpButton || button == wheelDownButton)) {
        onMouseWheel(0, button == wheelUpButton ? 1 : -1, x, y);
    }
}

void onMouseDrag(int x, int y) {
    if (heldBall >= 0) {
        moveHeldPointer(x, y);
        return;
    }
    if (!dragging) {
        return;
    }
    const int dx = x - dragX;
    dragX = x;
    if (followBall != 0 || windowWidth <= 0 || dx == 0) {
        return;
    }
    sceneAngle = sceneAngle + static_cast<float>(360.0 * dx / windowWidth);
    glutPostRedisplay();
}

void onMouseWheel(int, int direction, int, int) {
    if (followBall != 0 || direction == 0) {
        return;
    }
    cameraPosition += Vector3(0, 0, direction > 0 ? -10 : 10);
    glutPostRedisplay();
}
