// What the program asks of the X server itself, beside the toolkit: the window's size as the
// server has it, a largest size for the window manager, and one line instead of Xlib's own
// report when the window or the connection is lost. For the current GL context's window.
#pragma once

#include "app/window.h"

/// The window's size as the X server has it now (a round trip). The graphics driver sizes its
/// buffers from this figure, which may be ahead of the last reshape.
WindowSize serverWindowSize();

/// Tells the window manager the window's largest size (WM_NORMAL_HINTS, keeping the toolkit's
/// own hints).
void setLargestWindowSize(WindowSize size);

/// From now on an X error, or the loss of the connection, ends the program with status 1 after
/// one line on standard error: "spherarium: " and what was lost, then what (a function that
/// writes into a buffer; see frameRunProgress) adds.
void endOnWindowLoss(void (*progress)(char* text, int size));
