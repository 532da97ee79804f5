// The user's keys: time step, camera mode, sound, scene turn and camera movement, full screen and
// screenshots on the special keys; help, pause, single step, reset, shooting a ball and the
// velocity arrows on the ordinary ones.
#pragma once

/// F1/F2: time step +/- 0.1; F3: follow camera on/off (angle back to 0); F4: sound on/off;
/// left/right: turn the scene +/- 10 degrees; up/down: free camera 10 forward/back; F11: full
/// screen on/off; F12: save the next frame as a PNG (each press a file of its own). Every special
/// key, known or not, requests a redisplay.
void onSpecialKey(int key, int x, int y);

/// H or ?: help on/off; P or space: pause/resume; N: one step while paused; R: reset the scene;
/// B: shoot a ball along the view; V: velocity arrows on/off. Upper and lower case alike; each of
/// these requests a redisplay, any other key does nothing.
void onCommandKey(unsigned char key);
