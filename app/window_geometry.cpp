#include "app/window_geometry.h"

#include <charconv>

namespace {

// Reads the digits at the front of text (at least one) into value, if it is within [low, high].
bool readNumber(std::string_view& text, long low, long high, long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const std::size_t used = static_cast<std::size_t>(end - text.data());
    if (error != std::errc() || used == 0 || value < low || value > high) {
        return false;
    }
    text.remove_prefix(used);
    return true;
}

bool startsWithDigit(std::string_view text) {
    return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

// An offset: '+' or '-' (from the left or top, or from the right or bottom), then an optional
// sign of the number itself, then digits.
bool readOffset(std::string_view& text) {
    if (text.empty() || (text.front() != '+' && text.front() != '-')) {
        return false;
    }
    text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long value = 0;
    return startsWithDigit(text) && readNumber(text, 0, negative ? 32768 : 32767, value);
}

} // namespace

std::optional<std::string> completeGeometry(std::string_view text, int defaultWidth,
                                            int defaultHeight) {
    if (!text.empty() && text.front() == '=') {
        text.remove_prefix(1);
    }
    long width = defaultWidth;
    long height = defaultHeight;
    if (startsWithDigit(text)) {
        if (!readNumber(text, 1, maxGeometrySide, width) || text.empty() ||
            (text.front() != 'x' && text.front() != 'X')) {
            return std::nullopt;
        }
        text.remove_prefix(1);
        if (!startsWithDigit(text) || !readNumber(text, 1, maxGeometrySide, height)) {
            return std::nullopt;
        }
    } else if (text.empty()) {
        return std::nullopt;
    }
    const std::string_view offsets = text;
    if (!text.empty() && !(readOffset(text) && readOffset(text) && text.empty())) {
        return std::nullopt;
    }
    return std::to_string(width) + "x" + std::to_string(height) + std::string(offsets);
}
