// The browser build's floating-point to_chars/from_chars must write and read numbers exactly as the
// standard library of the native builds does: saves and preferences travel between them.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/core/FloatChars.h"

namespace engine {
namespace {

// Gives the reference text. With no format or precision, std::to_chars writes the shortest digits
// that read back to the same value, in whichever of fixed or scientific form is shorter, fixed on
// a tie: 0.001 stays "0.001", but 0.0001 becomes "1e-04". The longest double takes 24 characters,
// so 64 bytes leave room.
template <typename T>
std::string Standard(T value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc());
    // to_chars writes no terminating null, so the string must be cut at end; building it from
    // buffer alone would read past the digits.
    return std::string(buffer, end);
}

// T has to reach ToChars unchanged, because the shortest digits depend on the type: 0.1f is "0.1"
// as a float, but the same number widened to double needs 0.10000000149011612.
template <typename T>
std::string Ours(T value) {
    char buffer[64];
    const auto [end, ec] = float_chars::ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(buffer, end);
}

// Values at the edges of the format: both zeros, powers of ten around the switch between fixed and
// scientific, the smallest subnormal (5e-324), the smallest normal, the largest finite values and
// the infinities. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it rounds to the
// entry before it.
const std::vector<double> kDoubles = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.5,
    0.1,
    0.2,
    0.3,
    1.0 / 3,
    2.0 / 3,
    100.0,
    1234.5,
    123456.0,
    1e15,
    1e16,
    1e17,
    1e20,
    1e21,
    1e22,
    1e23,
    1.5e300,
    1e-5,
    1e-6,
    1e-7,
    0.001,
    0.0001,
    123e-20,
    5e-324,
    2.2250738585072014e-308,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    9007199254740992.0,
    9007199254740993.0,
    1.2345678901234567e16,
    1.2345678901234568e20,
    4.35,
    0.07,
    29.97,
    59.94,
    1920.0 / 1080,
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    12345678.9,
    1e7,
    1e8,
};

TEST(FloatCharsTest, WritesDoublesAsTheStandardLibraryDoes) {
    for (const double value : kDoubles) EXPECT_EQ(Ours(value), Standard(value)) << value;
    EXPECT_EQ(Ours(std::nan("")), Standard(std::nan("")));
    // The fixed seed repeats the same bit patterns on each run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Any bit pattern, and numbers of the sizes games store (scores, volumes, seconds).
        std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // An exponent of all ones means infinity or NaN, about one pattern in 2048. Both are
        // already covered above, so the draw is dropped.
        if (!std::isfinite(value)) continue;
        // ASSERT stops at the first mismatch instead of reporting thousands; the bits are printed
        // because they identify the value exactly.
        ASSERT_EQ(Ours(value), Standard(value)) << bits;
        // The 1 + keeps the divisor between 1 and 1000, never zero. Quotients such as 10 / 3 need
        // all their digits, while 10 / 4 needs only two.
        const double plain = static_cast<double>(random() % 2000000) / static_cast<double>(1 + random() % 1000);
        ASSERT_EQ(Ours(plain), Standard(plain));
    }
}

TEST(FloatCharsTest, WritesFloatsAsTheStandardLibraryDoes) {
    for (const double value : kDoubles) {
        // Narrowing gives each entry a float's own rounding, and 5e-324 falls to zero, so the
        // digits are worked out afresh rather than shared with the double test.
        const auto f = static_cast<float>(value);
        EXPECT_EQ(Ours(f), Standard(f)) << value;
    }
    std::mt19937 random(11);
    for (int i = 0; i < 20000; ++i) {
        // The generator's result type may be wider than 32 bits; the cast leaves exactly the four
        // bytes that are copied into the float.
        const auto bits = static_cast<std::uint32_t>(random());
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(Ours(value), Standard(value)) << bits;
    }
}

// "0.125" needs five characters and the buffer has three. As with std::to_chars, the error comes
// with ptr at the end of the buffer; what the buffer then holds is unspecified, so it isn't
// checked.
TEST(FloatCharsTest, TooSmallABufferIsRefused) {
    char buffer[3];
    const auto result = float_chars::ToChars(buffer, buffer + sizeof buffer, 0.125);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

TEST(FloatCharsTest, ReadsAsTheStandardLibraryDoes) {
    // Accepted, refused, partly read, out of range: the value, where reading stopped and the error.
    const std::vector<std::string> texts = {
        "0",
        "-0",
        "1",
        "1.5",
        ".5",
        "5.",
        "-.5",
        "1e5",
        "1E5",
        "1e+5",
        "1e-5",
        "1e",
        "1e+",
        "1ex",
        "12abc",
        "0x10",
        "+1",
        " 1",
        "",
        "-",
        ".",
        "e5",
        "inf",
        "-inf",
        "INF",
        "infinity",
        "Infinity",
        "infin",
        "nan",
        "NaN",
        "nan(123)",
        "nan(",
        "nan(x",
        "1e400",
        "-1e400",
        "1e-400",
        "4.9e-324",
        "2e-324",
        "1.7976931348623157e308",
        "123456789012345678901234567890",
        "0.000000000000000000000000000001",
        "1..2",
        "1.2.3",
        "00012",
        "3.14159 rest",
    };
    for (const auto& text : texts) {
        // A starting value that none of the texts spell. std::from_chars leaves its output alone
        // when it fails, so for "abc"-like input or "1e400" the comparison below also proves that
        // ours did not touch it.
        double expected = -7.25, ours = -7.25;
        const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto got = float_chars::FromChars(text.data(), text.data() + text.size(), ours);
        EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
        // Offsets show how much was consumed: "12abc" stops at 2, "1e+" at 1 because the exponent
        // has no digits, "0x10" at 1, "infin" at 3 after "inf", and "+1" at 0.
        EXPECT_EQ(got.ptr - text.data(), want.ptr - text.data()) << '"' << text << '"';
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(ours)) << text;
        } else {
            // Comparing bytes tells -0 from 0, which == would call equal.
            EXPECT_EQ(std::memcmp(&ours, &expected, sizeof ours), 0)
                << '"' << text << "\" " << ours << " vs " << expected;
        }
        // The float overload has its own range: "1.7976931348623157e308" is a finite double but
        // out of range here, so the error can differ between the two halves of the loop.
        float expectedF = 2.5f, oursF = 2.5f;
        const auto wantF = std::from_chars(text.data(), text.data() + text.size(), expectedF);
        const auto gotF = float_chars::FromChars(text.data(), text.data() + text.size(), oursF);
        EXPECT_EQ(gotF.ec, wantF.ec) << "float \"" << text << '"';
        EXPECT_EQ(gotF.ptr - text.data(), wantF.ptr - text.data()) << "float \"" << text << '"';
        if (!std::isnan(expectedF)) {
            EXPECT_EQ(oursF, expectedF) << "float \"" << text << '"';
        }
    }
}

// Closes the loop without the standard library: the shortest text must still pick out one double,
// down to the last bit. NaN could not pass this, as its payload bits need not survive in the text.
TEST(FloatCharsTest, WhatIsWrittenReadsBackExactly) {
    std::mt19937_64 random(3);
    for (int i = 0; i < 5000; ++i) {
        std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        const std::string text = Ours(value);
        double back = 0;
        const auto result = float_chars::FromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(result.ec, std::errc()) << text;
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
}

}  // namespace
}  // namespace engine
