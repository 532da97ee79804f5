/*
 * Checks the icon generator by decoding its PNG with libpng's simplified reader into 8-bit RGBA
 * rows. The result is compared with the in-memory picture, and single pixels are probed:
 * transparent corners, a bright highlight on the upper left, a red body and a darker lower-right
 * rim. A last test gives the encoder a buffer one byte short.
 */
#include "tools/icon.h"
#include "tools/png_writer.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

struct Decoded {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool fileHasAlpha = false;
    std::vector<std::uint8_t> rgba;
};

// Reads PNG bytes back with libpng, as an image viewer or an icon theme would.
Decoded decodePng(const std::vector<std::uint8_t>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded decoded;
    // If the header cannot be read, the test is marked failed and the result has zero width and
    // height and no pixels.
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        ADD_FAILURE() << image.message;
        return decoded;
    }
    decoded.width = image.width;
    decoded.height = image.height;
    // The flag is taken before the format is forced to RGBA, so it records what the file itself
    // declared.
    decoded.fileHasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE uses the RGBA format just set, giving width × height × 4 bytes. A row stride
    // of 0 in png_image_finish_read means the rows are packed with no padding.
    decoded.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << image.message;
    }
    return decoded;
}

struct Pixel {
    int r, g, b, a;
};

Pixel at(const Decoded& d, std::uint32_t x, std::uint32_t y) {
    // Rows run from the top down. Example: pixel (1, 1) of a 256-wide image starts at byte (256 +
    // 1) × 4 = 1028.
    const std::size_t i = (std::size_t{y} * d.width + x) * 4;
    return {d.rgba[i], d.rgba[i + 1], d.rgba[i + 2], d.rgba[i + 3]};
}

int brightness(const Pixel& p) {
    return p.r + p.g + p.b;
}

} // namespace

TEST(Icon, PngIsA256SquareWithAlphaThatDecodesToThePicture) {
    const RgbaPicture picture = makeIconPicture();
    const std::vector<AssetFile> files = makeIconFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "spherarium.png");
    EXPECT_EQ(files[1].name, "spherarium.svg");

    const Decoded png = decodePng(files[0].bytes);
    EXPECT_EQ(png.width, 256u);
    EXPECT_EQ(png.height, 256u);
    EXPECT_TRUE(png.fileHasAlpha);
    EXPECT_EQ(png.rgba, picture.rgba); // lossless, rows in the same order
    EXPECT_EQ(makeIconFiles()[0].bytes, files[0].bytes);
    EXPECT_EQ(makeIconFiles()[1].bytes, files[1].bytes);
}

TEST(Icon, ShowsALitBallOnATransparentGround) {
    const Decoded png = decodePng(makeIconFiles()[0].bytes);
    ASSERT_EQ(png.rgba.size(), 256u * 256u * 4u);

    for (auto [x, y] : {std::pair{0u, 0u}, {255u, 0u}, {0u, 255u}, {255u, 255u}}) {
        EXPECT_EQ(at(png, x, y).a, 0) << "corner " << x << "," << y;
    }

    // The brightest opaque pixel is a near-white highlight on the upper left of the ball.
    std::uint32_t bestX = 0, bestY = 0;
    for (std::uint32_t y = 0; y < 256; ++y) {
        for (std::uint32_t x = 0; x < 256; ++x) {
            const Pixel p = at(png, x, y);
            // A strictly greater brightness is needed to move the best pixel, so the first
            // brightest pixel in row order wins.
            if (p.a == 255 && brightness(p) > brightness(at(png, bestX, bestY))) {
                bestX = x;
                bestY = y;
            }
        }
    }
    const Pixel highlight = at(png, bestX, bestY);
    EXPECT_LT(bestX, 128u);
    EXPECT_LT(bestY, 116u);
    EXPECT_GE(highlight.g, 200);
    EXPECT_GE(highlight.b, 200);

    // The body is opaque red; the lower right rim, turned away from the light, is much darker.
    const Pixel centre = at(png, 128, 116);
    EXPECT_EQ(centre.a, 255);
    EXPECT_GT(centre.r, 3 * centre.g);
    const Pixel rim = at(png, 128 + 70, 116 + 70); // 99 px from the centre: inside the outline
    EXPECT_EQ(rim.a, 255);
    EXPECT_LT(2 * brightness(rim), brightness(centre));
    EXPECT_GT(rim.r, rim.g);
}

TEST(Icon, PngEncoderRefusesPixelsThatDoNotFitTheSize) {
    RgbaPicture picture;
    picture.width = 4;
    picture.height = 4;
    // Here there are 63 bytes instead of the 64 that 4 × 4 RGBA pixels need, so encodePng is
    // expected to throw std::runtime_error.
    picture.rgba.assign(4 * 4 * 4 - 1, 0);
    EXPECT_THROW(encodePng(picture), std::runtime_error);
}
