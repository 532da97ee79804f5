// The window's own callbacks: the projection on every reshape, and the ordinary keys.
#pragma once

/// The window's size unless the user gives another (640 x 480).
inline constexpr int defaultWindowWidth = 640;
inline constexpr int defaultWindowHeight = 480;

extern int windowWidth;
extern int windowHeight;

/// Viewport and perspective (50 degrees, width / height, 10 to 1700) for the new size. A height
/// of 0 keeps the previous projection, so nothing divides by zero.
void onReshape(int width, int height);
/// Escape quits with status 0; the other keys go to onCommandKey.
void onKey(unsigned char key, int x, int y);
/// Deletes the textures and ends the program with status.
[[noreturn]] void quitProgram(int status);
