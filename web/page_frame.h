// One turn of the page's loop: the step, then the frame, then what goes over it.
#pragma once

/// The idle callback's step (or the end of a frame run), then the ES frame with the panel over
/// it and, after S, the frame offered as a download.
void pageFrame();

/// The frame finisher: the help and physics panels, the frame count and the screenshot.
void finishPageFrame();
