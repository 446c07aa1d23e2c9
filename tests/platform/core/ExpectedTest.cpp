/*
 * Checks the result type that holds either a value or a failure: reading both back, moving a value
 * out, the void form, passing a failure on, and comparing. Small functions that can be made to
 * succeed or fail supply the results.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Expected.h"

namespace engine {
namespace {

// Digits are consecutive in C++ character sets, so '7' - '0' is 7.
Expected<int> ParseDigit(char c) {
    if (c < '0' || c > '9') return Fail(std::string("not a digit: ") + c);
    return c - '0';
}

TEST(ExpectedTest, CarriesTheValueOrTheMessage) {
    const auto good = ParseDigit('7');
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 7);
    EXPECT_EQ(good.value_or(-1), 7);

    const auto bad = ParseDigit('x');
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.message(), "not a digit: x");
    EXPECT_EQ(bad.value_or(-1), -1);
}

TEST(ExpectedTest, MoveOnlyValuesAndVoid) {
    Expected<std::unique_ptr<int>> owned(std::make_unique<int>(3));
    // A unique_ptr cannot be copied, so value() is called on an rvalue to move it out.
    auto taken = std::move(owned).value();
    EXPECT_EQ(*taken, 3);

    const Expected<void> done = Ok();
    EXPECT_TRUE(done.ok());
    const Expected<void> failed = Fail("disk full");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.message(), "disk full");
}

// A failure passed up keeps the file it is about; comparisons read as std::optional's, so a failure
// never equals a value, and two reads compare equal only when both fail for the same reason.
TEST(ExpectedTest, AFailurePassedUpKeepsItsFileAndComparesByItsMessage) {
    const auto read = [](bool ok) -> Expected<std::string> {
        if (!ok) return Fail("cannot open saves/1.json: No such file or directory").About("saves/1.json");
        return std::string("{}");
    };
    const auto passUp = [&](bool ok) -> Expected<std::size_t> {
        auto text = read(ok);
        // The two results hold different types, so the error is passed on by itself, with its file
        // and message.
        if (!text) return text.error();
        return text->size();
    };
    const auto failed = passUp(false);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.file(), "saves/1.json");
    EXPECT_EQ(failed.message(), "cannot open saves/1.json: No such file or directory");
    // The text "{}" has two characters.
    EXPECT_EQ(passUp(true), std::size_t{2});

    EXPECT_TRUE(read(true) == "{}");
    EXPECT_FALSE(read(false) == "{}");
    EXPECT_TRUE(read(false) == read(false));
    EXPECT_FALSE(read(false) == read(true));
    EXPECT_FALSE(Expected<std::string>(Fail("a")) == Expected<std::string>(Fail("b")));
}

}  // namespace
}  // namespace engine
