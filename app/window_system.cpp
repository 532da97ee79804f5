/*
 * Queries and sizes the X window behind the current GLX context, and turns X errors into a
 * one-line exit. serverWindowSize and setLargestWindowSize find the display and drawable through
 * the current GLX context, and do nothing when there is none. endOnWindowLoss stores a progress
 * callback, and endForLoss asks it for text to append to the message before exiting.
 */
#include "app/window_system.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Set by endOnWindowLoss; while null, the message has no suffix.
void (*lossProgress)(char*, int) = nullptr;

[[noreturn]] void endForLoss(const char* what) {
    char progress[96] = "";
    if (lossProgress != nullptr) {
        // The callback fills a buffer of 96 bytes; it starts empty, so the suffix is empty when
        // the callback is null.
        lossProgress(progress, sizeof progress);
    }
    std::fprintf(stderr, "spherarium: %s%s\n", what, progress);
    // Without the exit handlers: the toolkit's would talk to the X server again.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

int onXError(Display* display, XErrorEvent* error) {
    char text[80] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    char what[128];
    std::snprintf(what, sizeof what, "the window was lost (%s)", text);
    endForLoss(what);
}

int onXConnectionLoss(Display*) {
    endForLoss("the connection to the X server was lost");
}

} // namespace

WindowSize serverWindowSize() {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (display == nullptr || window == 0 ||
        XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) == 0) {
        // Gives 0 x 0 when there is no current context or the query fails.
        return {0, 0};
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

void setLargestWindowSize(WindowSize size) {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0) {
        return;
    }
    XSizeHints hints{};
    long supplied = 0;
    // If the window has no hints to read, the hints start zeroed, so only PMaxSize is sent.
    if (XGetWMNormalHints(display, window, &hints, &supplied) == 0) {
        hints = XSizeHints{};
    }
    hints.flags |= PMaxSize;
    hints.max_width = size.width;
    hints.max_height = size.height;
    XSetWMNormalHints(display, window, &hints);
}

void endOnWindowLoss(void (*progress)(char* text, int size)) {
    lossProgress = progress;
    // Xlib calls onXError for protocol errors and onXConnectionLoss for I/O errors; both end the
    // process, so neither returns.
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onXConnectionLoss);
}
