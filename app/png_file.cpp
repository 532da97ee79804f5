/*
 * Encodes packed RGB pixels as a PNG in memory with libpng's simplified write API. It first asks
 * libpng for a size bound, sizes the vector to it, writes once, then trims the vector to the bytes
 * actually written.
 */
#include "app/png_file.h"

#include <png.h>

#include <cstring>

bool encodePng(const std::uint8_t* rgb, int width, int height, bool bottomUp,
               std::vector<std::uint8_t>& png, std::string& error, PngSpeed speed) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    image.flags = speed == PngSpeed::Fast ? PNG_IMAGE_FLAG_FAST : 0;
    if (width <= 0 || height <= 0) {
        error = "the picture is empty";
        return false;
    }
    // A negative row stride tells libpng that the rows run bottom up, so an OpenGL read-back needs
    // no flipping.
    const png_int_32 stride = static_cast<png_int_32>(width) * 3 * (bottomUp ? -1 : 1);
    png_alloc_size_t size = 0;
    // This gives an upper bound; the actual write may be shorter.
    if (!png_image_write_get_memory_size(image, size, 0, rgb, stride, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    png.resize(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb, stride, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    // Trims the vector to the bytes that were actually written.
    png.resize(size);
    return true;
}
