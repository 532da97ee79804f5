// The web page's standard library has no floating-point to_chars or from_chars; the C library
// stands in for them there. Here both run side by side: the stand-ins must read and write
// exactly what the standard library does, or a scene saved on one would not load the same on
// the other.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "geometry/decimal_text.h"

namespace {

TEST(DecimalText, TheStandInReadsWhatFromCharsReads) {
    // Accepted, refused, out of range, and prefixes that stop early.
    const char* const cases[] = {
        "0",
        "-0",
        "1",
        "1.5",
        ".5",
        "5.",
        "-.25",
        "1e3",
        "1E-3",
        "1e+3",
        "2.5e-7",
        "1e",
        "1e+",
        "1e-x",
        "123abc",
        "0.1",
        "0.3",
        "1e308",
        "1.7976931348623157e308",
        "1e309",
        "-1e400",
        "1e-400",
        "4.9e-324",
        "2e-324",
        "2.2250738585072014e-308",
        "inf",
        "-inf",
        "Infinity",
        "infin",
        "nan",
        "NaN(abc_1)",
        "nan(",
        "nan()",
        "+1",
        " 1",
        "",
        "-",
        ".",
        "e5",
        "0x1p3",
        "1,5",
        "00012.500",
        "-0.0e0",
        "9007199254740993",
        "0.1000000000000000055511151231257827021181583404541015625",
        "1.00000000000000011102230246251565404236316680908203125",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const std::string_view view(text);
        double expected = -12345.0;
        const auto [stop, error] =
            std::from_chars(view.data(), view.data() + view.size(), expected);
        double value = -12345.0;
        const DecimalRead read = decimal_fallback::readDecimal(view, value);
        EXPECT_EQ(read.error, error);
        if (error != std::errc::invalid_argument) {
            EXPECT_EQ(read.length, static_cast<std::size_t>(stop - view.data()));
        }
        // A NaN need only be a NaN on both sides. Every other result, including -0.0 and the
        // subnormals, must match bit for bit.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(value));
        } else {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected));
        }
    }
}

// Writing with seventeen significant digits in general format must give the same text as to_chars.
// It must also read back to the same bits, which seventeen digits allow for any double.
TEST(DecimalText, TheStandInWritesWhatToCharsWrites) {
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            0.1,
                            -150.25,
                            1.0 / 3.0,
                            2.0 / 3.0 * 1e-300,
                            1e21,
                            123456789012345678.0,
                            5e-324,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            299.99999999999994,
                            -8.5000000000000018};
    for (const double value : cases) {
        SCOPED_TRACE(value);
        // Thirty-two bytes hold the longest such form: 2.2250738585072014e-308, from
        // numeric_limits min(), takes 23 characters.
        char expected[32];
        const auto end = std::to_chars(expected, expected + sizeof expected, value,
                                       std::chars_format::general, 17)
                             .ptr;
        char text[32];
        const char* written = decimal_fallback::writeDecimal17(value, text);
        const std::string got(static_cast<const char*>(text), written);
        EXPECT_EQ(got, std::string(expected, end));
        double back = 0.0;
        EXPECT_EQ(readDecimal(got, back).error, std::errc());
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value));
    }
}

// In messages the shortest form may use an exponent of at least two digits, as 1e-09 shows. The
// plain form spells every digit out, so 1e-9 becomes 0.000000001.
TEST(DecimalText, MessagesShowTheShortestAndPlainForms) {
    EXPECT_EQ(shortestDecimal(0.1), "0.1");
    EXPECT_EQ(shortestDecimal(1e-9), "1e-09");
    EXPECT_EQ(plainDecimal(1000000.0), "1000000");
    EXPECT_EQ(plainDecimal(1e-9), "0.000000001");
}

} // namespace
