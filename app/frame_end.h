// What the program adds to every frame once the scene is drawn, before the swap.
#pragma once

/// The frame finisher: draws the help overlay and the physics panel when shown (or a shot's
/// notice alone), counts the frame, hands it to the screenshot writer once for each F12 since
/// the last frame, and saves it when it is the last frame of a --frames run with --screenshot (a
/// failure there is reported and makes the run end with status 1).
void finishFrame();
