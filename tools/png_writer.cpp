/*
 * Encodes an RgbaPicture to PNG file bytes in memory with libpng's simplified write API, after
 * checking that the buffer holds exactly width x height x 4 bytes.
 */
#include "tools/png_writer.h"

#include <png.h>

#include <stdexcept>
#include <string>

std::vector<std::uint8_t> encodePng(const RgbaPicture& picture) {
    // A 256 x 256 picture must hold 262144 bytes; the product is taken in size_t, so it does not
    // wrap in 32 bits.
    if (picture.rgba.size() != std::size_t{picture.width} * picture.height * 4) {
        throw std::runtime_error("picture size does not match its pixels");
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_RGBA;

    // The first call only measures, the second writes.
    png_alloc_size_t size = 0;
    // Zero convert flag and zero row stride: 8-bit samples, rows packed at width x 4 bytes.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr) ==
        0) {
        throw std::runtime_error(std::string("cannot encode PNG: ") + image.message);
    }
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.rgba.data(), 0,
                                  nullptr) == 0) {
        throw std::runtime_error(std::string("cannot encode PNG: ") + image.message);
    }
    bytes.resize(size);
    return bytes;
}
