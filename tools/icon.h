// The program's icon: the scene's red ball, lit from the upper left, resting over a soft shadow
// on a transparent ground. One description drawn twice: as pixels and as a vector drawing.
#pragma once

#include "tools/asset_set.h"
#include "tools/picture.h"

#include <cstdint>
#include <string>
#include <vector>

/// The icon's pixels at 256 x 256, straight alpha: the same pixels every run.
RgbaPicture makeIconPicture();

/// The same icon as an SVG document (256 x 256 view box): a circle with a radial gradient whose
/// colours are sampled from the shading of the pixels, over an elliptic shadow.
std::string makeIconSvg();

/// "spherarium.png" (libpng) and "spherarium.svg", ready for writeAssetFiles.
std::vector<AssetFile> makeIconFiles();
