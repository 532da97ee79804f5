/*
 * Converts doubles to and from decimal text through std::from_chars and std::to_chars where the
 * library has their floating-point forms, and otherwise through strtod and snprintf. The fallback
 * reader first measures the longest prefix in from_chars's general grammar, then copies just that
 * prefix into a terminated string for strtod. That way strtod's wider grammar (leading space, '+',
 * hexadecimal) never comes into play. The fallback writers try more and more digits or decimals
 * until strtod reads the text back as the same value. The feature macro picks one of the two paths
 * when this file is compiled.
 */
#include "geometry/decimal_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// libstdc++ and recent libc++ have the floating-point forms; emscripten's libc++ has not.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define SPHERARIUM_FLOAT_CHARCONV 1
#endif

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only text's ASCII capitals are lowered, so word must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) {
        return false;
    }
    for (std::size_t k = 0; k < word.size(); ++k) {
        const char c = text[k] >= 'A' && text[k] <= 'Z' ? char(text[k] - 'A' + 'a') : text[k];
        if (c != word[k]) {
            return false;
        }
    }
    return true;
}

// The longest prefix of text in from_chars's general grammar; 0 when there is none.
std::size_t grammarLength(std::string_view text) {
    std::size_t k = text.size() > 0 && text[0] == '-' ? 1 : 0;
    const std::string_view rest = text.substr(k);
    // "infinity" is tried before "inf", so "-Infinity" reads nine characters while "infinit" reads
    // only three.
    if (startsWithNoCase(rest, "infinity")) {
        return k + 8;
    }
    if (startsWithNoCase(rest, "inf")) {
        return k + 3;
    }
    if (startsWithNoCase(rest, "nan")) {
        std::size_t end = k + 3;
        // The parenthesis is taken only when a ')' closes a run of letters, digits and '_'. Thus
        // "nan(x1)" reads seven characters, but "nan(x" and "nan()x" read only the three letters.
        if (end < text.size() && text[end] == '(') {
            std::size_t close = end + 1;
            while (close < text.size() && (isDigit(text[close]) || text[close] == '_' ||
                                           (text[close] >= 'a' && text[close] <= 'z') ||
                                           (text[close] >= 'A' && text[close] <= 'Z'))) {
                ++close;
            }
            if (close < text.size() && text[close] == ')') {
                end = close + 1;
            }
        }
        return end;
    }
    // digits counts both sides of the point, so ".5" and "5." are numbers, while "." or "-" alone
    // gives 0.
    std::size_t digits = 0;
    while (k < text.size() && isDigit(text[k])) {
        ++k;
        ++digits;
    }
    if (k < text.size() && text[k] == '.') {
        std::size_t after = k + 1;
        while (after < text.size() && isDigit(text[after])) {
            ++after;
            ++digits;
        }
        k = after;
    }
    if (digits == 0) {
        return 0;
    }
    // An exponent counts only when a digit follows it: for "1e+" the length stays 1 and "e+" is
    // left unread.
    if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
        std::size_t e = k + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) {
            ++e;
        }
        if (e < text.size() && isDigit(text[e])) {
            while (e < text.size() && isDigit(text[e])) {
                ++e;
            }
            k = e;
        }
    }
    return k;
}

#ifndef SPHERARIUM_FLOAT_CHARCONV
bool readsBackAs(const char* text, double value) {
    return std::strtod(text, nullptr) == value;
}
#endif

} // namespace

DecimalRead decimal_fallback::readDecimal(std::string_view text, double& value) {
    const std::size_t length = grammarLength(text);
    if (length == 0) {
        return {0, std::errc::invalid_argument};
    }
    // The copy gives strtod a terminator right at the prefix's end, so it cannot read past what
    // the grammar accepted.
    const std::string number(text.substr(0, length));
    // Cleared so that an ERANGE left by an earlier call is not taken for this one.
    errno = 0;
    const double read = std::strtod(number.c_str(), nullptr);
    // Too large, or so small that it rounds to zero: out of range, as from_chars says.
    if (errno == ERANGE && (read == 0.0 || std::isinf(read))) {
        return {length, std::errc::result_out_of_range};
    }
    // An ERANGE whose result is nonzero and finite is not counted as out of range: the value read
    // is kept.
    value = read;
    return {length, std::errc()};
}

char* decimal_fallback::writeDecimal17(double value, char (&text)[32]) {
    const int length = std::snprintf(text, sizeof text, "%.17g", value);
    // When snprintf fails or its text would not fit, text itself is returned, which gives an empty
    // result.
    return text + (length > 0 && length < int(sizeof text) ? length : 0);
}

DecimalRead readDecimal(std::string_view text, double& value) {
#ifdef SPHERARIUM_FLOAT_CHARCONV
    // On an error from_chars leaves value untouched, as the fallback also does.
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return {static_cast<std::size_t>(stop - text.data()), error};
#else
    return decimal_fallback::readDecimal(text, value);
#endif
}

char* writeDecimal17(double value, char (&text)[32]) {
#ifdef SPHERARIUM_FLOAT_CHARCONV
    // General format at precision 17 matches %.17g; ptr marks the end of what was written.
    return std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17).ptr;
#else
    return decimal_fallback::writeDecimal17(value, text);
#endif
}

std::string shortestDecimal(double value) {
    char text[40];
#ifdef SPHERARIUM_FLOAT_CHARCONV
    // With no format or precision, to_chars gives the shortest text that reads back exactly.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
#else
    // Tries 1 to 16 significant digits: 0.1 stops at one digit as "0.1". A value needing all 17
    // falls through to writeDecimal17.
    for (int digits = 1; digits < 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (readsBackAs(text, value)) {
            return text;
        }
    }
    char exact[32];
    return std::string(exact, writeDecimal17(value, exact));
#endif
}

std::string plainDecimal(double value) {
    char text[400];
#ifdef SPHERARIUM_FLOAT_CHARCONV
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, result.ptr);
#else
    // Raises the decimals until the text reads back: 1e6 stops at 0 with "1000000", 0.25 at 2 with
    // "0.25". When no count up to 329 reads back, the last attempt is returned.
    for (int decimals = 0; decimals < 330; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        if (readsBackAs(text, value)) {
            break;
        }
    }
    return text;
#endif
}
