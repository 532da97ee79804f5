// Doubles to and from decimal text, as std::to_chars and std::from_chars give them. Where the
// standard library lacks their floating-point forms (emscripten's, for the web page), the C
// library's correctly rounded strtod and printf stand in, behind the same grammar.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

/// What readDecimal found: as std::from_chars with chars_format::general reports it.
struct DecimalRead {
    std::size_t length = 0;        // characters read: the longest prefix in the grammar
    std::errc error = std::errc(); // invalid_argument: no number; result_out_of_range: too large
                                   // or too small for a double (value untouched)
};

/// Reads a double from the start of text: an optional '-', digits with an optional point (at
/// least one digit), an optional exponent (e or E, optional sign, digits), or inf, infinity,
/// nan, nan(chars) in any case. No '+', space or hexadecimal.
DecimalRead readDecimal(std::string_view text, double& value);

/// Writes value with 17 significant digits, as printf's %.17g (the exact double reads back from
/// it), into text; returns the end of what it wrote. 32 characters always suffice.
char* writeDecimal17(double value, char (&text)[32]);

/// The shortest text that reads back as value.
std::string shortestDecimal(double value);

/// The shortest text without an exponent that reads back as value: 1000000, not 1e+06.
std::string plainDecimal(double value);

/// The C library's stand-ins that the functions above use where the standard library lacks its
/// floating-point forms; here so that tests can hold them to the standard library's answers.
namespace decimal_fallback {
DecimalRead readDecimal(std::string_view text, double& value);
char* writeDecimal17(double value, char (&text)[32]);
} // namespace decimal_fallback
