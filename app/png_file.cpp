#include "app/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool encodePng(const std::uint8_t* rgb, int width, int height, bool bottomUp,
               std::vector<std::uint8_t>& png, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (width <= 0 || height <= 0) {
        error = "the picture is empty";
        return false;
    }
    const png_int_32 stride = static_cast<png_int_32>(width) * 3 * (bottomUp ? -1 : 1);
    png_alloc_size_t size = 0;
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
    png.resize(size);
    return true;
}

int writeNewFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        return errno;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(file, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int failure = n < 0 ? errno : EIO;
            close(file);
            unlink(path.c_str());
            return failure;
        }
        written += static_cast<std::size_t>(n);
    }
    if (close(file) != 0) {
        const int failure = errno;
        unlink(path.c_str());
        return failure;
    }
    return 0;
}
