// Screenshots: PNG encoding checked by decoding with libpng, files that are never overwritten,
// the folder and the name, and the frame read from a real window.
#include "app/screenshot.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/png_file.h"
#include "app/screenshot_writer.h"
#include "temporary_folder.h"
#include "test_window.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The decoded picture: width and height in pixels, then three bytes per pixel.
struct Decoded {
    int width = 0, height = 0;
    Bytes rgb; // top row first
};

// Decodes with libpng's simplified API, which needs the struct zeroed and its version set before
// reading starts. A failure is recorded with ADD_FAILURE and the test goes on. If the header
// cannot be read, width and height stay 0 and rgb stays empty, so the caller's size checks fail
// without reading past the data.
Decoded decodePng(const Bytes& png) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    Decoded decoded;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        ADD_FAILURE() << image.message;
        return decoded;
    }
    // Set between the two calls so that libpng converts whatever the file holds to 8-bit RGB;
    // PNG_IMAGE_SIZE then gives 3 × width × height bytes, for example 18 for a 3×2 picture.
    image.format = PNG_FORMAT_RGB;
    decoded.width = int(image.width);
    decoded.height = int(image.height);
    decoded.rgb.resize(PNG_IMAGE_SIZE(image));
    // A stride of 0 asks libpng for packed rows in their natural order, top row first; there is no
    // background colour and no colour map.
    if (!png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << image.message;
    }
    return decoded;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
Bytes readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// encodePng takes the pixels, a width of 3 and a height of 2, and a flag saying whether the first
// row in memory is the bottom of the picture. The loop covers top-down Small, bottom-up Small and
// bottom-up Fast.
TEST(Png, EncodesRowsInEitherOrderAtEitherSpeed) {
    // Two rows of three pixels, the first row as given.
    const Bytes rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    const Bytes firstRow(rgb.begin(), rgb.begin() + 9);
    const Bytes secondRow(rgb.begin() + 9, rgb.end());
    for (const auto& [bottomUp, speed] :
         {std::pair(false, PngSpeed::Small), std::pair(true, PngSpeed::Small),
          std::pair(true, PngSpeed::Fast)}) {
        SCOPED_TRACE(bottomUp);
        SCOPED_TRACE(speed == PngSpeed::Fast ? "fast" : "small");
        Bytes png;
        std::string error;
        ASSERT_TRUE(encodePng(rgb.data(), 3, 2, bottomUp, png, error, speed)) << error;
        const Decoded decoded = decodePng(png);
        EXPECT_EQ(decoded.width, 3);
        EXPECT_EQ(decoded.height, 2);
        // With bottomUp the given second row must come out on top: the decoded bytes should be
        // 10,20,30,…,90 followed by 255,0,0,…,0,0,255.
        Bytes expected = bottomUp ? secondRow : firstRow;
        const Bytes& below = bottomUp ? firstRow : secondRow;
        expected.insert(expected.end(), below.begin(), below.end());
        EXPECT_EQ(decoded.rgb, expected);
    }
    Bytes png;
    std::string error;
    // A zero width is refused with a message. The speed argument is left out here.
    EXPECT_FALSE(encodePng(rgb.data(), 0, 2, false, png, error));
    EXPECT_EQ(error, "the picture is empty");
}

// screenshotFolder uses home/Pictures only when that path is a directory. A plain file named
// Pictures falls back to home itself. An empty or null home gives an empty string.
TEST(ScreenshotPlace, PicturesWhenItIsAFolder) {
    TemporaryFolder withPictures;
    std::filesystem::create_directory(withPictures.path + "/Pictures");
    TemporaryFolder withPicturesFile;
    std::ofstream(withPicturesFile.path + "/Pictures") << "not a folder";
    TemporaryFolder plain;
    const struct {
        const char* home;
        std::string folder;
    } cases[] = {
        {withPictures.path.c_str(), withPictures.path + "/Pictures"},
        {withPicturesFile.path.c_str(), withPicturesFile.path},
        {plain.path.c_str(), plain.path},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screenshotFolder(c.home), c.folder) << (c.home ? c.home : "(unset)");
    }

    // std::tm counts months from 0 and years from 1900, so month 1 of year 124 prints as 20240209.
    // Copy 1 has no suffix and copy 2 adds "-2".
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 1;
    time.tm_mday = 9;
    time.tm_hour = 7;
    time.tm_min = 5;
    time.tm_sec = 3;
    EXPECT_EQ(screenshotName(time, 1), "spherarium-20240209-070503.png");
    EXPECT_EQ(screenshotName(time, 2), "spherarium-20240209-070503-2.png");
}

// Paints a known frame: the background 0.2, 0.4, 0.6, which reads back as 51, 102, 153 in 8-bit
// channels, plus a red 10×10 square.
class WindowScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestWindow();
        glViewport(0, 0, 640, 480);
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // A mark in the top-left corner shows which way up the file is.
        glEnable(GL_SCISSOR_TEST);
        // GL puts y = 0 at the bottom, so rows 470 to 479 of the 480-row viewport are the top ten
        // rows of the window.
        glScissor(0, 470, 10, 10);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        // Resets the clear colour so that nothing cleared later picks up the red.
        glClearColor(0, 0, 0, 0);
    }
};

// The test window's frame, for `copies` presses at 2025-01-01 00:00:second, to go to folder.
CapturedFrame windowFrame(int second, const std::string& folder, int copies) {
    // Captures the window as it is now. Only the year, day and second of the timestamp are set
    // here. Folder and copy count come from the arguments.
    CapturedFrame frame;
    std::string error;
    EXPECT_TRUE(captureFrame(frame, error)) << error;
    frame.time.tm_year = 2025 - 1900;
    frame.time.tm_mday = 1;
    frame.time.tm_sec = second;
    frame.folder = folder;
    frame.copies = copies;
    return frame;
}

// Splits on '\n' and drops any text after the last newline. "a\nb\n" gives {"a", "b"}, and "a\nb"
// gives only {"a"}.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        result.push_back(text.substr(start, end - start));
    }
    return result;
}

// Presses that came before one frame: a file each, under the first free names, printed in
// order; a file already there is left alone.
TEST_F(WindowScreenshot, EveryPressBecomesAFileUnderTheFirstFreeName) {
    // Copy 1's name is already taken. Two frames queued with 3 and 1 copies must therefore go to
    // the four next names, -2 to -5, printed in that order.
    TemporaryFolder folder;
    const std::string first = folder.path + "/spherarium-20250101-000000.png";
    std::ofstream(first) << "taken";

    ::testing::internal::CaptureStdout();
    queueScreenshot(windowFrame(0, folder.path, 3));
    queueScreenshot(windowFrame(0, folder.path, 1));
    // finishScreenshots waits at most the given time and returns how many files are still to be
    // written; 0 means all were written.
    EXPECT_EQ(finishScreenshots(std::chrono::seconds(20)), 0);
    const std::vector<std::string> printed = lines(::testing::internal::GetCapturedStdout());

    std::vector<std::string> expected;
    for (int suffix = 2; suffix <= 5; ++suffix) {
        expected.push_back(folder.path + "/spherarium-20250101-000000-" + std::to_string(suffix) +
                           ".png");
    }
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(readFile(first), (Bytes{'t', 'a', 'k', 'e', 'n'}));

    const Decoded decoded = decodePng(readFile(expected.back()));
    ASSERT_EQ(decoded.width, 640);
    ASSERT_EQ(decoded.height, 480);
    // Byte offset (y × 640 + x) × 3. For example, pixel (2, 477) starts at (477 × 640 + 2) × 3 =
    // 915846.
    auto pixel = [&](int x, int y) { // y from the top, as in the file
        const std::size_t i = (std::size_t(y) * 640 + std::size_t(x)) * 3;
        return Bytes(decoded.rgb.begin() + long(i), decoded.rgb.begin() + long(i) + 3);
    };
    // The red mark appears near the file's top-left and not near its bottom-left. This shows the
    // bottom-up GL rows were written top row first.
    EXPECT_EQ(pixel(2, 2), (Bytes{255, 0, 0}));
    EXPECT_EQ(pixel(320, 240), (Bytes{51, 102, 153}));
    EXPECT_EQ(pixel(2, 477), (Bytes{51, 102, 153}));
}

// The writer held before its first file: the frame is handed over and the caller goes on; the
// bounded wait says what is still to come, and everything comes once the writer may go on.
TEST_F(WindowScreenshot, TheFrameNeverWaitsForTheWriter) {
    // These are static so that the capture-less lambda below can use them.
    static std::mutex gate;
    static std::thread::id caller;
    static std::atomic<bool> writtenByCaller{false};
    caller = std::this_thread::get_id();
    // The hook runs before each file. On the test's own thread it only notes that a file was
    // written there. On any other thread it waits until the test releases the gate.
    beforeScreenshotFile = [] {
        if (std::this_thread::get_id() == caller) {
            writtenByCaller = true;
            return;
        }
        const std::lock_guard hold(gate);
    };
    TemporaryFolder folder;
    // The gate is held before anything is queued, so the writer stops at its first file.
    std::unique_lock hold(gate);

    ::testing::internal::CaptureStdout();
    queueScreenshot(windowFrame(1, folder.path, 2));
    // queueScreenshot has returned without the hook having run on this thread.
    EXPECT_FALSE(writtenByCaller);
    // After 100 ms both copies are still waiting behind the gate.
    EXPECT_EQ(finishScreenshots(std::chrono::milliseconds(100)), 2);
    hold.unlock();
    // Once the gate is released everything finishes. The hook is cleared so that later tests do
    // not run it.
    EXPECT_EQ(finishScreenshots(std::chrono::seconds(20)), 0);
    beforeScreenshotFile = nullptr;
    EXPECT_EQ(lines(::testing::internal::GetCapturedStdout()).size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(folder.path + "/spherarium-20250101-000001-2.png"));
}

// saveFrameAs reports the system's text for the error: a missing folder gives ENOENT, and an
// existing file gives EEXIST and keeps its bytes.
TEST_F(WindowScreenshot, FailuresSayWhyAndLeaveNothing) {
    TemporaryFolder folder;
    std::string error;
    EXPECT_FALSE(saveFrameAs(folder.path + "/none/shot.png", error));
    EXPECT_EQ(error, "No such file or directory");
    const std::string taken = folder.path + "/taken.png";
    std::ofstream(taken) << "mine";
    EXPECT_FALSE(saveFrameAs(taken, error));
    EXPECT_EQ(error, "File exists");
    EXPECT_EQ(readFile(taken), (Bytes{'m', 'i', 'n', 'e'}));

    // F12 with nowhere to write: one line a press on standard error, and the program goes on.
    for (const std::string& badHome : {folder.path + "/none", std::string()}) {
        // One case has HOME pointing into a folder that does not exist, the other has an empty
        // HOME; the latter gives the "HOME is not set" wording. Two copies are asked for, so the
        // same line must appear twice.
        const HomeSetting setting(badHome);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        takeScreenshot(2);
        EXPECT_EQ(finishScreenshots(std::chrono::seconds(20)), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        const std::string message = ::testing::internal::GetCapturedStderr();
        const std::string line = badHome.empty()
                                     ? "spherarium: cannot save a screenshot: HOME is not set\n"
                                     : "spherarium: cannot save a screenshot in " + badHome +
                                           ": No such file or directory\n";
        EXPECT_EQ(message, line + line);
    }
}

// The single printed line is the new path plus a newline.
TEST_F(WindowScreenshot, F12PrintsThePathOfTheNewFile) {
    TemporaryFolder folder;
    const HomeSetting setting(folder.path);
    ::testing::internal::CaptureStdout();
    takeScreenshot(1);
    EXPECT_EQ(finishScreenshots(std::chrono::seconds(20)), 0);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(printed.empty());
    // Drops the trailing newline.
    const std::string path = printed.substr(0, printed.size() - 1);
    // rfind with position 0 tests that the path begins with the folder and the name's prefix.
    EXPECT_EQ(path.rfind(folder.path + "/spherarium-", 0), 0u) << path;
    EXPECT_EQ(decodePng(readFile(path)).width, 640);
}

} // namespace
