// PNG encoder: libpng's in-memory writer, so the icon needs no encoder of our own.
#pragma once

#include "tools/picture.h"

#include <cstdint>
#include <vector>

/// File bytes of `picture` as an 8-bit RGBA PNG with no time stamp, so the same pixels give the
/// same bytes. Throws std::runtime_error with libpng's message when it cannot encode.
std::vector<std::uint8_t> encodePng(const RgbaPicture& picture);
