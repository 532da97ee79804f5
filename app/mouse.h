// The mouse: a left press on a ball holds it and letting go throws it; elsewhere a left drag turns
// the scene (free camera); the wheel moves the free camera.
#pragma once

/// Left button down on a ball grabs it (either camera), elsewhere starts a drag; up throws the
/// held ball or ends the drag. Wheel buttons 3 (up) and 4 (down) act as onMouseWheel.
void onMouseButton(int button, int state, int x, int y);

/// While a ball is held: the pointer it follows. While dragging: sceneAngle += 360 * dx /
/// windowWidth degrees (a drag across the window is a full turn; rightward as the Left key),
/// ignored while the camera follows the ball.
void onMouseDrag(int x, int y);

/// Each notch away from the user moves the free camera 10 forward, toward it 10 back, as Up and
/// Down do.
void onMouseWheel(int wheel, int direction, int x, int y);
