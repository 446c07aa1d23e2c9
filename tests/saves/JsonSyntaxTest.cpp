/*
 * Runs JsonSyntax::IsValid over short valid and malformed texts, taking nlohmann's verdict as the
 * expected one, and then over nesting too deep for a recursive reader.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "saves/JsonSyntax.h"

namespace veyra {
namespace {

// The restore refuses what the state service could not read: both must agree on every text.
TEST(JsonSyntaxTest, AgreesWithTheStateServicesReader) {
    // No verdict is listed beside a text, so a new case needs only the text. The entry before the
    // empty string starts with a UTF-8 byte order mark, which nlohmann skips.
    const std::vector<std::string> texts = {
        "{}",
        "[]",
        " {\"a\": [1, -2.5e+3, true, false, null, \"x\"]} ",
        "\"\\u0026\\u0024\"",
        "0",
        "-0.0E-1",
        "{\"k\":{\"n\":[[],{}]}}",
        "\"\xE4\xB8\xAD\xE6\x96\x87\"",
        "\"\\ud83d\\ude00\"",
        "\xEF\xBB\xBF{}",
        "",
        " ",
        "{",
        "}",
        "[1,]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{a:1}",
        "01",
        "1.",
        ".5",
        "+1",
        "1e",
        "tru",
        "nul",
        "\"unterminated",
        "\"tab\there\"",
        "\"\\x\"",
        "\"\\u12G4\"",
        "\"\\ud800\"",
        "\"\\udc00\"",
        "\"\\ud800\\u0041\"",
        "\"\xC3\x28\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xC0\xAF\"",
        "{} {}",
        "[1] x",
        "\"a\"\"b\"",
        "{\"a\":1}&{}",
        "{\"G_END1\":\"Tr",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(JsonSyntax::IsValid(text), nlohmann::json::accept(text)) << "text: " << text;
}

TEST(JsonSyntaxTest, DeepNestingNeedsNoStack) {
    // 100,000 open levels: a checker that called itself once per level could overflow the call
    // stack here.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(JsonSyntax::IsValid(deep));
    // Dropping the first bracket leaves 99,999 openings for 100,000 closings, so the last one
    // closes nothing.
    EXPECT_FALSE(JsonSyntax::IsValid(deep.substr(1)));
}

}  // namespace
}  // namespace veyra
