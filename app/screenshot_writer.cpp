#include "app/screenshot_writer.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "app/png_file.h"
#include "app/screenshot.h"
#include "files/regular_file.h"

namespace {

// More files than this within one second are refused rather than searched for.
constexpr int maxSuffix = 999;

// Shared by the main thread and the writer. Never destroyed: the writer may still run when the
// process ends.
struct Writer {
    std::mutex mutex;
    std::condition_variable work; // a frame was queued
    std::condition_variable done; // a frame was written, or room was made
    std::deque<CapturedFrame> queue;
    std::size_t pendingBytes = 0; // pixels queued or being written
    int pendingFiles = 0;         // files queued or being written
    bool started = false;
    // The last name taken, so that a burst of presses in one second does not try every name
    // before it again.
    std::string lastPath;
    int lastSuffix = 0;
};

Writer& writer() {
    static Writer* const state = new Writer;
    return *state;
}

// Writes png under the first free name for time in folder; sets path, or returns the reason.
std::string writeUnderFreeName(Writer& w, const std::vector<std::uint8_t>& png,
                               const std::string& folder, const std::tm& time, std::string& path) {
    const std::string firstPath = folder + "/" + screenshotName(time, 1);
    int suffix = firstPath == w.lastPath ? w.lastSuffix + 1 : 1;
    for (; suffix <= maxSuffix; ++suffix) {
        path = folder + "/" + screenshotName(time, suffix);
        const int failure = writeNewFile(path.c_str(), png.data(), png.size());
        if (failure == 0) {
            w.lastPath = firstPath;
            w.lastSuffix = suffix;
            return "";
        }
        if (failure != EEXIST) {
            return std::strerror(failure);
        }
    }
    return "every name for this second is taken";
}

void writeFrame(Writer& w, const CapturedFrame& frame) {
    std::vector<std::uint8_t> png;
    std::string error;
    const bool encoded =
        encodePng(frame.rgb.data(), frame.width, frame.height, true, png, error, PngSpeed::Fast);
    for (int copy = 0; copy < frame.copies; ++copy) {
        if (beforeScreenshotFile != nullptr) {
            beforeScreenshotFile();
        }
        std::string path;
        if (encoded) {
            error = writeUnderFreeName(w, png, frame.folder, frame.time, path);
        }
        if (error.empty()) {
            std::printf("%s\n", path.c_str());
            std::fflush(stdout);
        } else {
            std::fprintf(stderr, "spherarium: cannot save a screenshot in %s: %s\n",
                         frame.folder.c_str(), error.c_str());
        }
        const std::lock_guard lock(w.mutex);
        --w.pendingFiles;
        w.done.notify_all();
    }
}

void writerMain() {
    Writer& w = writer();
    std::unique_lock lock(w.mutex);
    for (;;) {
        w.work.wait(lock, [&] { return !w.queue.empty(); });
        CapturedFrame frame = std::move(w.queue.front());
        w.queue.pop_front();
        lock.unlock();
        writeFrame(w, frame);
        lock.lock();
        w.pendingBytes -= frame.rgb.size();
        w.done.notify_all();
    }
}

void finishAtExit() {
    const int left = finishScreenshots(screenshotExitWait);
    if (left > 0) {
        std::fprintf(stderr, "spherarium: %d screenshots were not written within %lld s\n", left,
                     static_cast<long long>(screenshotExitWait.count()));
    }
}

} // namespace

void queueScreenshot(CapturedFrame frame) {
    Writer& w = writer();
    std::unique_lock lock(w.mutex);
    if (!w.started) {
        w.started = true;
        std::thread(writerMain).detach();
        std::atexit(finishAtExit);
    }
    // A frame larger than the whole allowance still goes once nothing else waits.
    const std::size_t bytes = frame.rgb.size();
    w.done.wait(lock, [&] {
        return w.pendingBytes == 0 || w.pendingBytes + bytes <= maxPendingScreenshotBytes;
    });
    w.pendingBytes += bytes;
    w.pendingFiles += frame.copies;
    w.queue.push_back(std::move(frame));
    w.work.notify_one();
}

int finishScreenshots(std::chrono::milliseconds limit) {
    Writer& w = writer();
    std::unique_lock lock(w.mutex);
    w.done.wait_for(lock, limit, [&] { return w.pendingFiles == 0; });
    return w.pendingFiles;
}
