#include "app/screenshot.h"

#include <GL/gl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/png_file.h"
#include "files/regular_file.h"

namespace {

// More screenshots than this within one second are refused rather than searched for.
constexpr int maxSuffix = 999;

bool isFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool encodeFrame(std::vector<std::uint8_t>& png, std::string& error) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];
    if (width <= 0 || height <= 0) {
        error = "the window has no pixels";
        return false;
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    // The frame's own state is left as it was: the pack alignment and the read buffer.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(viewport[0], viewport[1], width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPopAttrib();
    glPopClientAttrib();
    return encodePng(rgb.data(), width, height, true, png, error);
}

} // namespace

std::string screenshotFolder(const char* home) {
    if (home == nullptr || *home == '\0') {
        return "";
    }
    const std::string pictures = std::string(home) + "/Pictures";
    return isFolder(pictures) ? pictures : home;
}

std::string screenshotName(const std::tm& time, int suffix) {
    char name[64];
    char stamp[32];
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &time) == 0) {
        std::strcpy(stamp, "00000000-000000");
    }
    if (suffix > 1) {
        std::snprintf(name, sizeof name, "spherarium-%s-%d.png", stamp, suffix);
    } else {
        std::snprintf(name, sizeof name, "spherarium-%s.png", stamp);
    }
    return name;
}

bool saveFrameAs(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> png;
    if (!encodeFrame(png, error)) {
        return false;
    }
    const int failure = writeNewFile(path.c_str(), png.data(), png.size());
    if (failure != 0) {
        error = std::strerror(failure);
        return false;
    }
    return true;
}

bool saveFrameInFolder(const std::string& folder, const std::tm& now, std::string& path,
                       std::string& error) {
    std::vector<std::uint8_t> png;
    if (!encodeFrame(png, error)) {
        return false;
    }
    for (int suffix = 1; suffix <= maxSuffix; ++suffix) {
        path = folder + "/" + screenshotName(now, suffix);
        const int failure = writeNewFile(path.c_str(), png.data(), png.size());
        if (failure == 0) {
            return true;
        }
        if (failure != EEXIST) {
            error = std::strerror(failure);
            return false;
        }
    }
    error = "every name for this second is taken";
    return false;
}

void takeScreenshot() {
    const std::string folder = screenshotFolder(std::getenv("HOME"));
    if (folder.empty()) {
        std::fprintf(stderr, "spherarium: cannot save a screenshot: HOME is not set\n");
        return;
    }
    const std::time_t seconds = std::time(nullptr);
    std::tm now{};
    localtime_r(&seconds, &now);
    std::string path;
    std::string error;
    if (saveFrameInFolder(folder, now, path, error)) {
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "spherarium: cannot save a screenshot in %s: %s\n", folder.c_str(),
                     error.c_str());
    }
}
