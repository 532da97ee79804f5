/*
 * Tests the BMP reader against byte strings opened as in-memory streams and against files on disk,
 * checking its return value, the text it prints to stdout and the pixels it hands back. Decoded
 * runs one in-memory decode under the name "t.bmp" and owns the resulting pixel buffer. sizeLines
 * and readError build the expected printed text for that name. A refused file must return 0, print
 * its reason after the size lines and leave the pixels null. An accepted one returns 1 with RGB
 * pixels, bottom row first, and reading by path must leave no file descriptor open.
 */
#include "render/bmp.h"

#include "test_bmp_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One decode from bytes in memory, with what it printed; frees the pixels it got.
struct Decoded {
    // Starts at -1 so that a decode which never assigns it matches neither the refused value 0 nor
    // the accepted value 1.
    int result = -1;
    std::string output;
    RgbImage image;

    // The default name is the one that sizeLines and readError put into the expected text.
    explicit Decoded(Bytes bytes, const char* name = "t.bmp") {
        bytes.push_back(0); // fmemopen needs a buffer even for an empty file
        // The stream length leaves out the byte just pushed, so the reader sees exactly the bytes
        // the case supplies.
        FILE* stream = fmemopen(bytes.data(), bytes.size() - 1, "rb");
        // Whatever the reader prints while it runs is collected here and compared whole, so the
        // order of messages matters as much as their wording.
        output = captureStdout([&] { result = readBmpFromStream(stream, name, image); });
        std::fclose(stream);
    }
    // The destructor frees image.pixels, so a copy would free the same buffer twice.
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    // std::free does nothing for a null pointer, so refused decodes that leave the pixels null
    // need no check here.
    ~Decoded() { std::free(image.pixels); }
};

// The two lines every decode prints as soon as it has read the size fields, before any check can
// refuse the file.
std::string sizeLines(const std::string& width, const std::string& height) {
    return "Width of t.bmp: " + width + "\nHeight of t.bmp: " + height + "\n";
}

const std::string readError = "Error reading image data from t.bmp.\n";

// Each byte is added at its shift, and a missing byte counts as -1 (end of file) instead of
// stopping the read. A short read therefore gives a wrapped value rather than an error.
TEST(ReadUintLe, LittleEndianWithMissingBytesAsMinusOne) {
    struct Case {
        Bytes bytes;
        std::uint32_t value32;
        std::uint16_t value16;
    };
    const Case cases[] = {
        {{0x78, 0x56, 0x34, 0x12}, 0x12345678u, 0x5678},
        {{0xff, 0xff, 0xff, 0xff}, 0xffffffffu, 0xffff}, // a 255 byte is not end of file
        {{}, 0xfefefeffu, 0xfeff},                       // -1 - 2^8 - 2^16 - 2^24
        {{0x10, 0x00}, 0xfeff0010u, 0x0010},             // 16 - 2^16 - 2^24
    };
    for (const Case& c : cases) {
        // The spare byte keeps data() valid for the empty case, and the stream is opened on the
        // case's own length only.
        Bytes buffer = c.bytes;
        buffer.push_back(0);
        FILE* stream = fmemopen(buffer.data(), c.bytes.size(), "rb");
        EXPECT_EQ(readUint32Le(stream), c.value32);
        // Rewinding makes the 16-bit read start on the same bytes the 32-bit read used.
        std::rewind(stream);
        EXPECT_EQ(readUint16Le(stream), c.value16);
        std::fclose(stream);
    }
}

TEST(ReadBmp, RefusedFilesPrintTheirReasonInOrder) {
    // A 4 x 2 image at 3 bytes a pixel takes 12 bytes a row, already a multiple of 4, so it has no
    // padding.
    const Bytes data24(24, 0x40); // the pixel data of a 4 x 2 image
    const Bytes full = concat(bmpHeader(4, 2), data24);
    struct Case {
        const char* what;
        Bytes bytes;
        std::string output;
    };
    // A field cut off by the end of the file reads as 4278124287 if it is 32 bits wide and 65279
    // if it is 16 bits wide. Planes is checked before bpp, and both are checked before the size
    // limit, so a truncated header is reported as bad planes. Only a complete header reaches the
    // pixel read, where width 0, height 0 and too few bytes all print the same read error. A
    // negative (top-down) height prints as unsigned, but the size message gives its magnitude: 0 -
    // 16385 prints 4294950911 and then 16385.
    const Case cases[] = {
        {"planes not 1", concat(bmpHeader(4, 2, 2), data24),
         sizeLines("4", "2") + "Planes from t.bmp is not 1: 2\n"},
        {"planes before bpp", concat(bmpHeader(4, 2, 0, 32), data24),
         sizeLines("4", "2") + "Planes from t.bmp is not 1: 0\n"},
        {"bpp 32", concat(bmpHeader(4, 2, 1, 32), data24),
         sizeLines("4", "2") + "Bpp from t.bmp is not 24: 32\n"},
        {"empty file",
         {},
         sizeLines("4278124287", "4278124287") + "Planes from t.bmp is not 1: 65279\n"},
        {"ends in the skipped bytes", prefix(full, 10),
         sizeLines("4278124287", "4278124287") + "Planes from t.bmp is not 1: 65279\n"},
        // 16 + 0 - 2^16 - 2^24, wrapped to 32 bits
        {"ends in the width", prefix(concat(bmpHeader(16, 2), data24), 20),
         sizeLines("4278124560", "4278124287") + "Planes from t.bmp is not 1: 65279\n"},
        {"ends after the planes", prefix(full, 28),
         sizeLines("4", "2") + "Bpp from t.bmp is not 24: 65279\n"},
        // 24 - 2^8
        {"ends in the bpp", prefix(full, 29),
         sizeLines("4", "2") + "Bpp from t.bmp is not 24: 65304\n"},
        {"ends in the rest of the header", prefix(full, 40), sizeLines("4", "2") + readError},
        {"no pixel data", prefix(full, 54), sizeLines("4", "2") + readError},
        {"short pixel data", prefix(full, 54 + 23), sizeLines("4", "2") + readError},
        {"width 0", concat(bmpHeader(0, 2), data24), sizeLines("0", "2") + readError},
        {"height 0", concat(bmpHeader(4, 0), data24), sizeLines("4", "0") + readError},
        // 3 pixels of 3 bytes take 12 bytes a row in the file, the last row too
        {"odd width, last row unpadded", concat(bmpHeader(3, 2), Bytes(21, 0x40)),
         sizeLines("3", "2") + readError},
        {"width beyond the limit", concat(bmpHeader(16385, 1), Bytes(49156, 0)),
         sizeLines("16385", "1") + "Size of t.bmp is not supported: 16385 x 1\n"},
        {"height beyond the limit", concat(bmpHeader(1, 16385), data24),
         sizeLines("1", "16385") + "Size of t.bmp is not supported: 1 x 16385\n"},
        // 65536 * 65536 * 3 wraps to 0 in 32 bits
        {"byte count beyond 32 bits", concat(bmpHeader(65536, 65536), data24),
         sizeLines("65536", "65536") + "Size of t.bmp is not supported: 65536 x 65536\n"},
        {"top-down beyond the limit", concat(bmpHeader(1, 0u - 16385u), data24),
         sizeLines("1", "4294950911") + "Size of t.bmp is not supported: 1 x 16385\n"},
        {"most negative height", concat(bmpHeader(1, 0x80000000u), data24),
         sizeLines("1", "2147483648") + "Size of t.bmp is not supported: 1 x 2147483648\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded decoded(c.bytes);
        // Every refused case returns 0, and the null pixels show that nothing allocated is left
        // behind.
        EXPECT_EQ(decoded.result, 0);
        EXPECT_EQ(decoded.output, c.output);
        EXPECT_EQ(decoded.image.pixels, nullptr);
    }
}

// Written out by hand, so that the builder cannot share a mistake with the reader.
TEST(ReadBmp, SwapsBlueAndRedAndKeepsTheBottomRowFirst) {
    // The 0xee padding bytes must not reach the image.
    const Bytes pixelData = {
        10, 20, 30, 1, 2, 3, 0xee, 0xee, // bottom row, padded from 6 to 8 bytes
        4,  5,  6,  7, 8, 9, 0xee, 0xee, // top row
    };
    const Decoded decoded(concat(bmpHeader(2, 2), pixelData));
    ASSERT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.output, sizeLines("2", "2"));
    EXPECT_EQ(decoded.image.width, 2u);
    EXPECT_EQ(decoded.image.height, 2u);
    // Each pixel's three bytes come back reversed and the padding is dropped, while the rows stay
    // in file order. So 10, 20, 30 becomes 30, 20, 10, and the bottom row comes first.
    const Bytes expected = {30, 20, 10, 3, 2, 1, 6, 5, 4, 9, 8, 7};
    EXPECT_EQ(Bytes(decoded.image.pixels, decoded.image.pixels + 12), expected);
}

// A top-down file stores its height as a negative number, which is printed unsigned: a height of 3
// prints as 4294967293. Bytes after the pixel data are ignored.
TEST(ReadBmp, AcceptedFilesGiveThePicture) {
    struct Case {
        const char* what;
        Picture picture;
        bool topDown;
        std::size_t surplus;
        std::string heightLine;
    };
    const Case cases[] = {
        {"width a multiple of 4", {4, 2}, false, 0, "2"},
        {"1 x 1", {1, 1}, false, 0, "1"},
        {"width 3, 3 padding bytes a row", {3, 3}, false, 0, "3"},
        {"width 5, 1 padding byte a row", {5, 2}, false, 0, "2"},
        {"top-down, 2 padding bytes a row", {2, 3}, true, 0, "4294967293"},
        {"top-down odd width", {5, 4}, true, 0, "4294967292"},
        {"longer file", {4, 2}, false, 7, "2"},
        {"width at the limit", {16384, 1}, false, 0, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = bmpFile(c.picture, c.topDown);
        // The surplus 0x55 bytes go after the pixel data, where the reader must not look.
        file.insert(file.end(), c.surplus, 0x55);
        const Decoded decoded(file);
        ASSERT_EQ(decoded.result, 1);
        EXPECT_EQ(decoded.output, sizeLines(std::to_string(c.picture.width), c.heightLine));
        EXPECT_EQ(decoded.image.width, c.picture.width);
        EXPECT_EQ(decoded.image.height, c.picture.height);
        // The count is computed in size_t, so the 16384-wide case cannot overflow int.
        const std::size_t count = std::size_t(c.picture.width) * c.picture.height * 3;
        EXPECT_EQ(Bytes(decoded.image.pixels, decoded.image.pixels + count),
                  c.picture.rgbBottomFirst());
    }
}

// Counts the entries of /proc/self/fd, which makes this test Linux-only. The iterator holds a
// descriptor of its own while it lists them, but it does so on every call, so the counts stay
// comparable.
int openDescriptorCount() {
    const std::filesystem::directory_iterator fds("/proc/self/fd");
    return int(std::distance(begin(fds), end(fds)));
}

// Reading by path adds two refusals, "File Not Found" and "Not a regular file", to those of the
// stream reader. Every case, accepted or refused, must end with the same number of open
// descriptors as before.
TEST(ReadBmp, ReadsFilesByNameAndClosesThemOnEveryPath) {
    namespace fs = std::filesystem;
    // mkdtemp overwrites the XXXXXX in place, so pattern then holds the created directory's path.
    char pattern[] = "/tmp/spherarium-bmp-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const Picture picture{3, 2};
    writeBytes(dir / "good.bmp", bmpFile(picture));
    writeBytes(dir / "planes.bmp", concat(bmpHeader(4, 2, 3), Bytes(24, 0)));
    // 60 bytes keeps the whole header but only part of the 24 bytes of pixel data of a 3 x 2
    // image, whose 9-byte rows are padded to 12.
    writeBytes(dir / "short.bmp", prefix(bmpFile(picture), 60));
    // Not files: opening them for reading would wait for a writer, or read on for ever.
    fs::create_directory(dir / "folder.bmp");
    ASSERT_EQ(mkfifo((dir / "fifo.bmp").c_str(), 0600), 0);
    // A symlink to a character device is refused as not a regular file, which shows that the check
    // follows the link to its target.
    fs::create_symlink("/dev/zero", dir / "device.bmp");

    struct Case {
        const char* name;
        int result;
        std::string output; // with NAME for the path
    };
    const Case cases[] = {
        {"good.bmp", 1, "Width of NAME: 3\nHeight of NAME: 2\n"},
        {"planes.bmp", 0, "Width of NAME: 4\nHeight of NAME: 2\nPlanes from NAME is not 1: 3\n"},
        {"short.bmp", 0,
         "Width of NAME: 3\nHeight of NAME: 2\nError reading image data from NAME.\n"},
        {"missing.bmp", 0, "File Not Found : NAME\n"},
        {"folder.bmp", 0, "Not a regular file : NAME\n"},
        {"fifo.bmp", 0, "Not a regular file : NAME\n"},
        {"device.bmp", 0, "Not a regular file : NAME\n"},
    };
    const int openBefore = openDescriptorCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        RgbImage image;
        int result = -1;
        const std::string output = captureStdout([&] { result = readBmp(path.c_str(), image); });
        EXPECT_EQ(result, c.result);
        std::string expected = c.output;
        // Each pass searches from the start again, so every NAME is replaced by the full temporary
        // path.
        for (std::size_t at; (at = expected.find("NAME")) != std::string::npos;) {
            expected.replace(at, 4, path);
        }
        EXPECT_EQ(output, expected);
        if (result == 1) {
            // 18 bytes is 3 x 2 pixels at 3 bytes each, with no padding in the decoded image.
            EXPECT_EQ(Bytes(image.pixels, image.pixels + 18), picture.rgbBottomFirst());
        }
        std::free(image.pixels);
        EXPECT_EQ(openDescriptorCount(), openBefore);
    }
    // remove_all deletes the fifo and the symlink itself, not /dev/zero.
    fs::remove_all(dir);
}

} // namespace
