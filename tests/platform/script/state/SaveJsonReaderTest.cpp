#include <gtest/gtest.h>

#include "platform/script/state/SaveJsonReader.h"

namespace engine {
namespace {

using Json = StateMap::Json;

// The reader must build exactly the tree the general parser builds, and refuse what it refuses.
TEST(SaveJsonReaderTest, AgreesWithTheGeneralParser) {
    const char* valid[] = {
        R"({})", R"([])", R"( {"a" : [1, -2, 3.5, -0.0, 1e3, 2E-2, 0] } )", R"("plain")", "true", "null",
        R"({"n":18446744073709551615,"m":-9223372036854775808,"big":18446744073709551616,"neg":-9223372036854775809})",
        R"({"esc":"\"\\\/\b\f\n\r\t\u00e9\u4e2d\ud83d\ude00"})", "{\"utf8\":\"\xe4\xb8\xad\xf0\x9f\x98\x80 \xc3\xa9\"}",
        R"({"dup":1,"x":2,"dup":3})", R"([[[[{"deep":[{}]}]]]])", R"({"nested":{"a":{"b":{"c":[true,false,null]}}}})",
    };
    for (const char* text : valid) {
        SCOPED_TRACE(text);
        std::string error;
        const auto ours = ReadSaveJson(text, &error);
        ASSERT_TRUE(ours) << error;
        const Json theirs = Json::parse(text);
        EXPECT_EQ(ours->dump(), theirs.dump());
        EXPECT_EQ(ours->type(), theirs.type());
    }

    // Many members: the indexed path keeps order and lets the last duplicate win.
    std::string wide = "{";
    for (int i = 0; i < 100; ++i) wide += "\"k" + std::to_string(i % 60) + "\":" + std::to_string(i) + ",";
    wide.back() = '}';
    EXPECT_EQ(ReadSaveJson(wide)->dump(), Json::parse(wide).dump());

    const char* invalid[] = {
        "", " ", "{", "}", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "[01]", "[1.]", "[.5]", "[1e]", "[-]",
        "[+1]", "tru", "nul", "[1] 2", "\"open", "\"bad \\x escape\"", "\"\\u12\"", "\"\\ud800\"", "\"\\udc00\"",
        "\"tab\there\"", "\"\xff\"", "\"\xc0\xaf\"", "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xe4\xb8\"",
        "[1e400]", "{\"a\":1}//",
    };
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(ReadSaveJson(text, &error));
        EXPECT_TRUE(error.starts_with("byte ")) << error;
        EXPECT_FALSE(Json::accept(text) && std::string_view(text) != "[1e400]") << "the general parser accepts it";
    }
}

TEST(SaveJsonReaderTest, RefusesNestingDeeperThanAnySave) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string error;
    EXPECT_FALSE(ReadSaveJson(deep, &error));
    EXPECT_NE(error.find("too deep"), std::string::npos);
    const std::string fine = std::string(300, '[') + std::string(300, ']');
    EXPECT_TRUE(ReadSaveJson(fine));
}

}  // namespace
}  // namespace engine
