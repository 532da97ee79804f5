// F12's screenshots, written off the main thread: the frame's pixels are copied in the frame,
// and a writer thread encodes them and writes the files, so that no frame waits on the encoder
// or the disk. Every press becomes a file of its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

/// One frame's pixels, for `copies` presses of F12 that came before it was finished.
struct CapturedFrame {
    std::vector<std::uint8_t> rgb; // RGB rows from the bottom up, packed
    int width = 0;
    int height = 0;
    std::tm time{}; // when it was taken: the files' names
    int copies = 1;
    std::string folder; // where the files go
};

/// Frames not yet written may hold this many bytes of pixels; a frame beyond it waits for room.
inline constexpr std::size_t maxPendingScreenshotBytes = std::size_t{256} << 20;
/// How long the end of the program waits for the files still being written.
inline constexpr std::chrono::seconds screenshotExitWait{10};

/// Called by the writer before each file; for tests that hold it. Null: nothing.
inline void (*beforeScreenshotFile)() = nullptr;

/// Hands the frame to the writer thread, started on first use. For each copy the writer takes
/// the first free screenshotName for the frame's time in its folder (never over a file) and
/// prints the path on standard output, or one line on standard error saying why it could not.
/// Returns at once unless the frames waiting hold more than maxPendingScreenshotBytes.
void queueScreenshot(CapturedFrame frame);

/// Waits up to `limit` until every file asked for is written (or refused); returns how many
/// are still to come.
int finishScreenshots(std::chrono::milliseconds limit);
