// PNG files written with libpng, never over an existing file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Small: libpng's usual filters and compression. Fast: no filters and light compression, some
/// times quicker for a larger file.
enum class PngSpeed { Small, Fast };

/// Encodes width x height 8-bit RGB pixels, rows packed without padding, as a PNG in memory.
/// bottomUp: the first row in pixels is the bottom of the picture, as OpenGL reads a frame.
/// Returns false with libpng's reason in error.
bool encodePng(const std::uint8_t* rgb, int width, int height, bool bottomUp,
               std::vector<std::uint8_t>& png, std::string& error,
               PngSpeed speed = PngSpeed::Small);
