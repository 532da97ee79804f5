// The window's own callbacks: the projection on every reshape, the ordinary keys and the
// display; and the window kept within what the graphics driver can draw.
#pragma once

/// The window's size unless the user gives another (640 x 480).
inline constexpr int defaultWindowWidth = 640;
inline constexpr int defaultWindowHeight = 480;

extern int windowWidth;
extern int windowHeight;

/// Pixels the window may have: its front and back colour buffers and its depth buffer, 4 bytes
/// a pixel each, within 1 GiB.
inline constexpr long long maxWindowPixels = (1LL << 30) / 12;

struct WindowSize {
    int width;
    int height;
};

/// width x height within maxWidth x maxHeight and maxPixels: each side cut to its maximum, then
/// both scaled down by the same factor (rounded down) until width * height <= maxPixels. Sizes
/// below 1 count as 1.
WindowSize limitWindowSize(int width, int height, int maxWidth, int maxHeight, long long maxPixels);

/// Cuts the size the window is to be created with (the toolkit's, after its options) to
/// maxWindowPixels, saying so once on standard error. Before the window exists: a driver may
/// size its buffers at creation, and fail there already.
void limitInitialWindowSize();

/// Takes the driver's largest viewport (GL_MAX_VIEWPORT_DIMS) as the window's limit, with
/// maxWindowPixels, and applies it to the window's size now. Needs the window's GL context.
void limitWindowToDriver();

/// True once the window has had its first reshape, unless it is larger than its limit as the X
/// server has it now (a round trip, before every frame): a frame drawn at such a size could
/// crash the driver, so none is drawn until the smaller size asked for arrives.
bool windowDrawable();

/// Viewport and perspective (50 degrees, width / height, 10 to 1700) for the new size. A height
/// of 0 keeps the previous projection, so nothing divides by zero. A size beyond the window's
/// limit asks the toolkit for the limited size instead, says so once on standard error, and
/// holds the frames until it arrives.
void onReshape(int width, int height);
/// Escape draws a frame first when F12 presses wait for one, then quits with status 0 (the
/// files still being written are waited for, a bounded time); the other keys go to
/// onCommandKey.
void onKey(unsigned char key, int x, int y);
/// The display callback: drawFrame while windowDrawable. In a --frames run the idle callback
/// draws every frame itself, and this does nothing.
void onDisplay();
/// Draws the window's frame now: drawFrame, or the ES 2.0 frame (drawGlesFrame) with
/// --gles-frame and on the web page.
void drawWindowFrame();
/// Deletes the textures and ends the program with status.
[[noreturn]] void quitProgram(int status);
