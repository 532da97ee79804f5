// What the page's C++ asks of the browser: messages beside or instead of the scene, the title,
// a download of the frame, full screen, and the browser's font for the help panel.
#pragma once

/// How a message stands to the scene.
enum class PageMessage {
    Refused, // the scene does not start: the message takes its place
    Help,    // ?help or ?version: the text takes the scene's place
    Ended,   // the loop stopped: the last frame stays, the message below it
};

/// Shows text (lines separated by '\n') on the page.
void showPageMessage(PageMessage kind, const char* text);

/// Shows the key table on the page, below the scene.
void showPageKeys(const char* text);

/// The page's title.
void setPageTitle(const char* title);

/// Offers the canvas's frame as a PNG download named name. Call while the frame is still in the
/// drawing buffer: before the frame callback returns.
void offerFrameDownload(const char* name);

/// Asks the browser for full screen on the canvas, or back to the page when it has it. Works
/// only while the browser handles a key or a click.
void toggleCanvasFullScreen();

/// The canvas's size in pixels.
void canvasSize(int& width, int& height);

/// Draws the browser's monospace font into glyphAtlas (overlay_glyphs.h) and sets
/// glyphAdvances; true when the copy looks right. Tried once.
bool copyBrowserGlyphs();
