#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/JsonReader.h"

namespace engine {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Equal as trees, with every node of the same type: nlohmann's == calls 1 and 1.0 equal, and a
// reader that made an unsigned number signed (or a double) would change what a field accepts.
::testing::AssertionResult SameTree(const Json& a, const Json& b, const std::string& at = "") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << "at '" << at << "': " << a.type_name() << " against " << b.type_name();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << "at '" << at << "': member counts differ";
        for (auto it = a.begin(), jt = b.begin(); it != a.end(); ++it, ++jt) {
            if (it.key() != jt.key()) return ::testing::AssertionFailure() << "at '" << at << "': keys differ";
            if (auto r = SameTree(it.value(), jt.value(), at + "/" + it.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << "at '" << at << "': lengths differ";
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto r = SameTree(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float()) {
        // Bit for bit (so -0.0 stays -0.0).
        const double x = a.get<double>();
        const double y = b.get<double>();
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return ::testing::AssertionFailure() << "at '" << at << "': " << x << " against " << y;
        return ::testing::AssertionSuccess();
    }
    if (a != b) return ::testing::AssertionFailure() << "at '" << at << "': " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

TEST(JsonReader, ReadsWellFormedTextsAsNlohmannDoes) {
    const std::vector<std::string> texts = {
        R"({"objects": [{"name": "Panel", "active": false, "rect": {"sizeDelta": [960, 540.5]}}]})",
        "  [1, -2, 0, -0, 18446744073, -9223372036, 123456789012345678, -123456789012345678]\n",
        "[0.5, -0.0, 1e3, 1E-3, 2.5e+2, 1.7976931348623157e308, 4.9e-324, 0.1, 3.14159265358979323846]",
        "-0",
        R"({"minus zero": -0, "zero": 0, "text": "-0"})",
        R"(["", "plain", "tab\tand\nnewline", "\"\\\/\b\f\r", "\u00e9\u4e2d\uD83D\uDE00", "\u0000nul"])",
        "[\"Chinese 中文 text\", \"emoji \xF0\x9F\x98\x80\", \"\xE2\x80\x94 dash\", \"\xC3\xA9\"]",
        R"({"a": 1, "b": {"c": [true, false, null]}, "a": 2})",  // the last of a repeated key wins
        "{}",
        "[]",
        "[[], {}, [[{}]]]",
        "true",
        "false",
        "null",
        "\"just a string\"",
        "42",
        "-7",
        "1.5",
        "\r\n\t {\"spaced\" :  [ 1 ,2 ] } \t\r\n",
        R"({"Z": 1, "a": 2, "B": 3, "10": 4, "9": 5})",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        Json fast;
        ASSERT_TRUE(JsonReader::TryParse(text, fast));
        EXPECT_TRUE(SameTree(fast, Json::parse(text)));
    }
}

// Texts nlohmann refuses must reach nlohmann (so its message is the one written); texts it accepts
// in ways the reader does not mirror reach it too. Either way the reader must not answer.
TEST(JsonReader, LeavesEverythingUnusualToNlohmann) {
    const std::vector<std::string> texts = {
        "",
        "   ",
        "{",
        "[1, 2",
        "[1, 2,]",
        "{\"a\": 1,}",
        "{\"a\" 1}",
        "{a: 1}",
        "[01]",
        "[1.]",
        "[.5]",
        "[1e]",
        "[+1]",
        "[-]",
        "[NaN]",
        "[Infinity]",
        "tru",
        "nul",
        "[true false]",
        "{} {}",
        "[1] x",
        "\"unterminated",
        "\"bad escape \\x\"",
        "\"\\u12\"",
        "\"\\uD800\"",
        "\"\\uDC00\"",
        "\"\\uD800\\u0041\"",
        "\"tab\tinside\"",
        "\"\xC0\xAF\"",
        "\"\xED\xA0\x80\"",
        "\"\xF5\x80\x80\x80\"",
        "\"\xE2\x82\"",
        "\"\x80\"",
        "\xEF\xBB\xBF{}",                               // a byte-order mark: nlohmann skips it
        "[1234567890123456789, 99999999999999999999]",  // past 18 digits: nlohmann places them
        "[1e400]",
        "[-1e400]",
        "[1e-400]",  // out of a double's range
        "// comment\n{}",
        std::string("[1]\0", 4),
        std::string("\"a\0b\"", 5),
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        Json fast;
        EXPECT_FALSE(JsonReader::TryParse(text, fast));
        // What the callers get is exactly nlohmann's answer.
        const Json slow = Json::parse(text, nullptr, false);
        EXPECT_TRUE(SameTree(JsonReader::ParseOrDiscarded(text), slow));
        if (slow.is_discarded()) {
            std::string expected;
            try {
                const Json unused = Json::parse(text);
                ADD_FAILURE() << "nlohmann accepted " << unused.dump();
            } catch (const std::exception& e) {
                expected = e.what();
            }
            try {
                const Json unused = JsonReader::Parse(text);
                ADD_FAILURE() << "no error, read " << unused.dump();
            } catch (const std::exception& e) {
                EXPECT_EQ(e.what(), expected);
            }
        }
    }
}

TEST(JsonReader, GivesUpPastTheDepthLimitAndAcceptsUpToIt) {
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    Json out;
    EXPECT_TRUE(JsonReader::TryParse(nested(kMaxJsonDepth), out));
    EXPECT_FALSE(JsonReader::TryParse(nested(kMaxJsonDepth + 1), out));
    EXPECT_TRUE(JsonReader::TryParse("{\"a\": {\"b\": [1]}}", out, 3));
    EXPECT_FALSE(JsonReader::TryParse("{\"a\": {\"b\": [1]}}", out, 2));
    // A text far deeper than the stack could take is refused without recursing into it.
    EXPECT_FALSE(JsonReader::TryParse(nested(1'000'000), out));
}

// Every JSON file the demo ships (scenes, fonts' metrics, configuration) reads to the same tree.
TEST(JsonReader, ReadsEveryJsonFileOfTheDemoAsNlohmannDoes) {
    const char* source = std::getenv("VEYRA_SOURCE_DIR");
    const fs::path content = (source ? fs::path(source) : fs::path(__FILE__).parent_path() / "../../..") / "content";
    ASSERT_TRUE(fs::is_directory(content)) << content;
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        Json fast;
        ASSERT_TRUE(JsonReader::TryParse(text, fast));
        EXPECT_TRUE(SameTree(fast, Json::parse(text)));
        ++files;
    }
    EXPECT_GT(files, 20u);
}

}  // namespace
}  // namespace engine
