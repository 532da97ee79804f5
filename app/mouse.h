// The mouse on the free camera: a left drag turns the scene, the wheel moves the camera.
#pragma once

/// Left button down starts a drag and up ends it; wheel buttons 3 (up) and 4 (down) act as
/// onMouseWheel. Ignored while the camera follows the ball.
void onMouseButton(int button, int state, int x, int y);

/// While dragging: sceneAngle += 360 * dx / windowWidth degrees (a drag across the window is a
/// full turn; rightward as the Left key).
void onMouseDrag(int x, int y);

/// Each notch away from the user moves the free camera 10 forward, toward it 10 back, as Up and
/// Down do.
void onMouseWheel(int wheel, int direction, int x, int y);
