// Keys and mouse on the page, through the browser's events: what the program uses is taken from
// the browser (no scrolling, no find-as-you-type), everything else is left to it, F5, F11, F12
// and every Ctrl, Alt or Meta combination included.
#pragma once

/// Listens for keys on the page and for the mouse on the canvas.
void startListening();

/// Stops listening: the scene has ended.
void stopListening();

/// The desktop key a key of the page stands for: F1 to F4, the arrows, and the page's own
/// alternatives (+ and - for F1 and F2, C for F3, M for F4, F for F11, S for F12). Returns the
/// toolkit's special key code, or 0 for a key that is not special. key is the browser's
/// KeyboardEvent.key.
int specialKeyFor(const char* key);
