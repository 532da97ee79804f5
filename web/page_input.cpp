/*
 * Turns the browser's key, mouse and wheel events into the program's toolkit-style handlers. Keys
 * are heard on the window, presses and the wheel on the canvas, releases and moves on the window
 * so a drag keeps going outside the canvas. A handler's EM_TRUE keeps the browser from its own
 * action; EM_FALSE leaves the event to it. startListening installs five callbacks and
 * stopListening removes the same five.
 */
#include "web/page_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "app/controls.h"
#include "app/mouse.h"
#include "app/toolkit.h"
#include "app/window.h"

namespace {

struct KeyName {
    const char* key;
    int special;
};

// Searched in order; KeyboardEvent.key changes with Shift and Caps Lock, so each letter is listed
// in both cases.
constexpr KeyName specialKeys[] = {
    {"F1", GLUT_KEY_F1},      {"F2", GLUT_KEY_F2},          {"F3", GLUT_KEY_F3},
    {"F4", GLUT_KEY_F4},      {"ArrowLeft", GLUT_KEY_LEFT}, {"ArrowRight", GLUT_KEY_RIGHT},
    {"ArrowUp", GLUT_KEY_UP}, {"ArrowDown", GLUT_KEY_DOWN}, {"+", GLUT_KEY_F1},
    {"-", GLUT_KEY_F2},       {"c", GLUT_KEY_F3},           {"C", GLUT_KEY_F3},
    {"m", GLUT_KEY_F4},       {"M", GLUT_KEY_F4},           {"f", GLUT_KEY_F11},
    {"F", GLUT_KEY_F11},      {"s", GLUT_KEY_F12},          {"S", GLUT_KEY_F12},
};

// The canvas's place and size on the page in CSS pixels: left, top, width, height.
EM_JS(void, canvasBox, (double* box), {
    const rect = Module["canvas"].getBoundingClientRect();
    HEAPF64[box >> 3] = rect.left;
    HEAPF64[(box >> 3) + 1] = rect.top;
    HEAPF64[(box >> 3) + 2] = rect.width;
    HEAPF64[(box >> 3) + 3] = rect.height;
});

// Mouse positions in canvas pixels from the top-left corner, wherever the event happened: the
// canvas may be shown larger or smaller than it is, and a drag goes on outside it.
void canvasPoint(const EmscriptenMouseEvent& event, int& x, int& y) {
    double box[4] = {};
    canvasBox(box);
    const double across = static_cast<double>(event.clientX) - box[0];
    const double down = static_cast<double>(event.clientY) - box[1];
    // Scales CSS pixels to canvas pixels: a canvas 800 pixels wide shown 400 CSS pixels wide at
    // left 100 turns clientX 300 into across 200, then x 400. A zero-size box leaves the offset
    // unscaled; points outside the canvas give negative or too-large values.
    x = static_cast<int>(box[2] > 0.0 ? across * windowWidth / box[2] : across);
    y = static_cast<int>(box[3] > 0.0 ? down * windowHeight / box[3] : down);
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    if (event->ctrlKey || event->altKey || event->metaKey) {
        return EM_FALSE; // the browser's
    }
    // Special keys are tried first, so c, m, f, s, + and - reach onSpecialKey and never onKey.
    const int special = specialKeyFor(event->key);
    if (special != 0) {
        onSpecialKey(special, 0, 0);
        return EM_TRUE;
    }
    if (std::strcmp(event->key, "Escape") == 0) {
        onKey(27, 0, 0);
        return EM_TRUE;
    }
    // One printable character: the program's letters, Space and '?'.
    const unsigned char first = static_cast<unsigned char>(event->key[0]);
    // Named keys such as "Enter" are longer than one byte, and characters beyond ASCII start with
    // a byte of 0x80 or more, so both are left to the browser.
    if (first >= 0x20 && first < 0x7f && event->key[1] == '\0') {
        onKey(first, 0, 0);
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* event, void*) {
    // Only the primary button is taken; others stay with the browser.
    if (event->button != 0) {
        return EM_FALSE;
    }
    int x = 0;
    int y = 0;
    canvasPoint(*event, x, y);
    onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    return EM_TRUE;
}

EM_BOOL onMouseUp(int, const EmscriptenMouseEvent* event, void*) {
    if (event->button == 0) {
        int x = 0;
        int y = 0;
        canvasPoint(*event, x, y);
        onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
    }
    // Releases are passed on but never claimed, so the browser still handles them.
    return EM_FALSE;
}

// Called for every move over the window, with or without a held button.
EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* event, void*) {
    int x = 0;
    int y = 0;
    canvasPoint(*event, x, y);
    onMouseDrag(x, y);
    return EM_FALSE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* event, void*) {
    if (event->deltaY == 0.0) {
        return EM_FALSE;
    }
    // Only the direction counts: a wheel turned up (negative deltaY) gives 1, down -1; a scroll
    // with no vertical part stays with the browser.
    onMouseWheel(0, event->deltaY < 0.0 ? 1 : -1, 0, 0);
    return EM_TRUE;
}

} // namespace

int specialKeyFor(const char* key) {
    for (const KeyName& name : specialKeys) {
        // Exact, case-sensitive match.
        if (std::strcmp(name.key, key) == 0) {
            return name.special;
        }
    }
    return 0;
}

void startListening() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKeyDown);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, onMouseDown);
    // A drag goes on, and ends, outside the canvas too.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouseUp);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE,
                                      onMouseMove);
    emscripten_set_wheel_callback("#canvas", nullptr, EM_TRUE, onWheel);
}

void stopListening() {
    // A null callback removes the listener; the targets match those given in startListening.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_wheel_callback("#canvas", nullptr, EM_TRUE, nullptr);
}
