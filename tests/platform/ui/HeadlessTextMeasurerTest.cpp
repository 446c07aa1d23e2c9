#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/HeadlessTextMeasurer.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// The metrics file is read the quick way when it has the font tool's plain form and the general way
// otherwise; either way a file means the same advances, or the same refusal.
TEST(HeadlessTextMeasurerTest, MetricsFilesReadTheSameInEveryForm) {
    using Advances = HeadlessTextMeasurer::Advances;
    struct Case {
        std::string text;
        Advances advances;  // when `error` is empty
        std::string error;  // what the message says after the file's name
    };
    const std::vector<Case> cases = {
        {R"({"font": "wqy.ttc", "advances": {"32": 0.26, "65": 0.5, "20013": 1.0, "9": 0, "10": 4}})",
         {{32, 0.26f}, {65, 0.5f}, {20013, 1.0f}, {9, 0.0f}, {10, 4.0f}},
         ""},
        {" {\n \"advances\": {}\n}\n", {}, ""},
        {R"({"advances": {"65": 1e-1, "66": 2.5E0}})", {{65, 0.1f}, {66, 2.5f}}, ""},
        // Forms only the general reading takes: escapes, other members, leading zeros, signs.
        {R"({"font": "w\u0071y", "size": [1, 2], "advances": {"065": 0.5, "66": -0}})", {{65, 0.5f}, {66, 0.0f}}, ""},
        {"{\"font\": \"\xE6\x96\x87\", \"advances\": {\"65\": 0.5}}", {{65, 0.5f}}, ""},
        {R"({"advances": {"65": 0.5}, "advances": {"66": 0.25}})", {{66, 0.25f}}, ""},
        // Refusals, with the general reading's messages.
        {R"({"advances": {"65": 0.5})", {}, "not a JSON object"},
        {R"([1, 2])", {}, "not a JSON object"},
        {R"({"font": "x"})", {}, "/advances must be an object"},
        {R"({"advances": [0.5]})", {}, "/advances must be an object"},
        {R"({"advances": {"A": 0.5}})", {}, "/advances/A is not a code point"},
        {R"({"advances": {"1114112": 0.5}})", {}, "/advances/1114112 is not a code point"},
        {R"({"advances": {"65": 4.5}})", {}, "/advances/65 must be a number from 0 to 4"},
        {R"({"advances": {"65": "wide"}})", {}, "/advances/65 must be a number from 0 to 4"},
        {R"({"advances": {"65": 1e400}})", {}, "not a JSON object"},
    };
    testing::TempDir dir;
    const auto file = dir / "Text.metrics.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(file, std::ios::trunc) << c.text;
        const auto read = HeadlessTextMeasurer::ReadAdvances(file);
        if (c.error.empty()) {
            ASSERT_TRUE(read) << read.message();
            EXPECT_EQ(*read, c.advances);
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.message(), file.string() + ": " + c.error);
        }
    }
}

}  // namespace
}  // namespace engine
