// --gles-frame on the desktop: the frame drawn by the ES 2.0 path instead of the fixed-function
// one, so that the two can be compared on one machine.
#pragma once

#include <string>

/// Loads the GL 2.0 entry points, prepares the ES frame (GLSL 1.20, or ES 1.00 on an ES
/// context) and lets the panel copy the toolkit's font. Sets glesFrameOn. False with the
/// problem in one line when the driver cannot. Needs the window and setUpGraphics.
bool startGlesFrame(std::string& problem);
