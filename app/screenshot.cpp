/*
 * Reads the viewport's pixels from the back buffer and turns them into PNG files. captureFrame is
 * the shared step. saveFrameAs encodes its capture and writes the file before returning.
 * takeScreenshot instead stamps the capture with the folder, the local time and the press count,
 * and hands it to queueScreenshot's writer thread. Both need the GL context whose back buffer
 * holds the finished frame.
 */
#include "app/screenshot.h"

#include <GL/gl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/png_file.h"
#include "app/screenshot_writer.h"
#include "files/regular_file.h"

namespace {

// stat follows symbolic links, so a link to a folder counts; a failing stat counts as no folder.
bool isFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

std::string screenshotFolder(const char* home) {
    if (home == nullptr || *home == '\0') {
        return "";
    }
    const std::string pictures = std::string(home) + "/Pictures";
    // When home has no Pictures folder, the screenshots go into home itself.
    return isFolder(pictures) ? pictures : home;
}

bool captureFrame(CapturedFrame& frame, std::string& error) {
    // GL_VIEWPORT gives x, y, width and height; the size sets the frame, and the origin is where
    // reading starts.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    frame.width = viewport[2];
    frame.height = viewport[3];
    if (frame.width <= 0 || frame.height <= 0) {
        error = "the window has no pixels";
        return false;
    }
    // Three bytes per pixel with no row padding, given pack alignment 1: an 800x600 viewport needs
    // 1,440,000 bytes.
    frame.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height * 3);
    // The frame's own state is left as it was: the pack alignment and the read buffer.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPushAttrib(GL_PIXEL_MODE_BIT);
    // With the default alignment of 4, a row whose width times 3 is not a multiple of 4 would be
    // padded beyond this buffer's size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(viewport[0], viewport[1], frame.width, frame.height, GL_RGB, GL_UNSIGNED_BYTE,
                 frame.rgb.data());
    glPopAttrib();
    glPopClientAttrib();
    return true;
}

bool saveFrameAs(const std::string& path, std::string& error) {
    CapturedFrame frame;
    std::vector<std::uint8_t> png;
    if (!captureFrame(frame, error) ||
        !encodePng(frame.rgb.data(), frame.width, frame.height, true, png, error)) {
        return false;
    }
    // writeNewFile does not write over an existing path, so saveFrameAs never replaces a file.
    const int failure = writeNewFile(path.c_str(), png.data(), png.size());
    if (failure != 0) {
        error = std::strerror(failure);
        return false;
    }
    return true;
}

void takeScreenshot(int presses) {
    CapturedFrame frame;
    frame.folder = screenshotFolder(std::getenv("HOME"));
    if (frame.folder.empty()) {
        // One line for each press, so the number of messages matches the number of F12 presses.
        for (int press = 0; press < presses; ++press) {
            std::fprintf(stderr, "spherarium: cannot save a screenshot: HOME is not set\n");
        }
        return;
    }
    std::string error;
    if (!captureFrame(frame, error)) {
        std::fprintf(stderr, "spherarium: cannot save a screenshot in %s: %s\n",
                     frame.folder.c_str(), error.c_str());
        return;
    }
    const std::time_t seconds = std::time(nullptr);
    // localtime_r fills the frame's own tm instead of the shared static one that std::localtime
    // returns; the names are made from this time.
    localtime_r(&seconds, &frame.time);
    // A single capture serves every press; the writer writes it out this many times.
    frame.copies = presses;
    queueScreenshot(std::move(frame));
}
