/*
 * Checks that an Expected holds either a value or a failure message, first through a small digit
 * parser, then with a move-only payload and with void, where Ok() marks success.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Expected.h"

namespace engine {
namespace {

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
    // value() is called on an rvalue so that the unique_ptr is moved out, since it cannot be
    // copied.
    auto taken = std::move(owned).value();
    EXPECT_EQ(*taken, 3);

    const Expected<void> done = Ok();
    EXPECT_TRUE(done.ok());
    const Expected<void> failed = Fail("disk full");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.message(), "disk full");
}

}  // namespace
}  // namespace engine
