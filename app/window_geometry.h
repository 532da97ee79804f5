// The toolkit's -geometry value, checked by us: the toolkit takes a size it was not given from
// memory it never set, so a position alone would give a window of any size, or none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The largest window side -geometry accepts: X coordinates are 16-bit signed.
inline constexpr int maxGeometrySide = 32767;

/// Checks TEXT as [=][WIDTHxHEIGHT][{+-}X{+-}Y] (x or X; each offset may carry a sign of its
/// own, as in +-5) with a size from 1x1 to maxGeometrySide on each side and offsets within
/// -32768..32767, and not empty. Returns it as "WIDTHxHEIGHT" plus the offsets as given, with
/// defaultWidth x defaultHeight when it names no size; nothing when it is not such a value.
std::optional<std::string> completeGeometry(std::string_view text, int defaultWidth,
                                            int defaultHeight);
