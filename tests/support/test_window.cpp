/*
 * Keeps the process's single freeglut window in windowId: openTestWindow creates it on the first
 * call and only makes it current on later calls. The readers copy pixels from its back buffer as
 * tightly packed RGB bytes, and compareFrames counts the pixels in which two such copies differ.
 */
#include "test_window.h"

#include <GL/freeglut.h>

#include "render/graphics_driver.h"

namespace {
int windowId = 0;

void displayNothing() {}
} // namespace

void openTestWindow(int width, int height) {
    if (windowId != 0) {
        glutSetWindow(windowId);
        return;
    }
    // glutInit takes a writable argc and argv, so it gets a one-entry list holding only a program
    // name and no options.
    int argc = 1;
    char name[] = "spherarium-test";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutInitWindowPosition(0, 0);
    windowId = glutCreateWindow("Spherarium test");
    glutDisplayFunc(displayNothing);
    // So that the sanitizer build's leak check can tell the driver's leaks from ours.
    keepGraphicsDriverLoaded();
    pumpEvents();
}

void pumpEvents(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        glutMainLoopEvent();
    }
}

std::array<std::uint8_t, 3> readPixel(int x, int y) {
    std::array<std::uint8_t, 3> rgb{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

std::vector<std::uint8_t> readFrame(int width, int height) {
    std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
    // An alignment of 1 means rows get no padding, so a 640-pixel row takes exactly 1920 bytes and
    // the vector's size matches what glReadPixels writes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

FrameDifference compareFrames(const std::vector<std::uint8_t>& a,
                              const std::vector<std::uint8_t>& b, int width) {
    FrameDifference difference;
    // Only the part both frames share is compared. Example at width 640: byte offset 3846 is pixel
    // 1282, which gives firstX 2 and firstY 2.
    for (std::size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) {
            if (difference.count++ == 0) {
                difference.firstX = int(i / 3 % std::size_t(width));
                difference.firstY = int(i / 3 / std::size_t(width));
            }
        }
    }
    return difference;
}
