/*
 * Holds the save JSON reader to the general parser's results. Valid texts must give the same tree
 * from both, and broken ones must fail with a fixed message and byte offset, which the outline
 * reader has to repeat word for word. Nesting has an exact limit, tested on both sides. The last
 * test runs one list of texts through reading and checking for the three record types, then
 * through the check by save kind, and demands matching answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/script/state/GameStateMap.h"
#include "platform/script/state/SaveJsonReader.h"
#include "platform/script/state/SaveKind.h"
#include "platform/script/state/ServiceStateRecord.h"

namespace engine {
namespace {

using Json = StateMap::Json;

// The reader must build exactly the tree the general parser builds, and refuse what it refuses.
TEST(SaveJsonReaderTest, AgreesWithTheGeneralParser) {
    // The long numbers sit on the edges of 64 bits: 18446744073709551615 still fits an unsigned
    // integer and -9223372036854775808 a signed one, while one step further in either direction
    // has to become a double.
    const char* valid[] = {
        R"({})",
        R"([])",
        R"( {"a" : [1, -2, 3.5, -0.0, 1e3, 2E-2, 0] } )",
        R"("plain")",
        "true",
        "null",
        R"({"n":18446744073709551615,"m":-9223372036854775808,"big":18446744073709551616,"neg":-9223372036854775809})",
        R"({"esc":"\"\\\/\b\f\n\r\t\u00e9\u4e2d\ud83d\ude00"})",
        "{\"utf8\":\"\xe4\xb8\xad\xf0\x9f\x98\x80 \xc3\xa9\"}",
        R"({"dup":1,"x":2,"dup":3})",
        R"([[[[{"deep":[{}]}]]]])",
        R"({"nested":{"a":{"b":{"c":[true,false,null]}}}})",
        // "-0" is a signed integer, unlike 0; too small for a double is 0; past 64 bits a double.
        R"({"minus zero":-0,"zero":0,"text":"-0"})",
        "[1e-400,-1e-400]",
        "[99999999999999999999,1]",
    };
    for (const char* text : valid) {
        SCOPED_TRACE(text);
        std::string error;
        const auto ours = ReadSaveJson(text, &error);
        ASSERT_TRUE(ours) << error;
        const Json theirs = Json::parse(text);
        EXPECT_EQ(ours->dump(), theirs.dump());
        // This compares the type of the outermost value only, and the dumps cannot help with
        // zeros, because signed and unsigned zero both print as 0. The types of -0 and 0 are
        // therefore checked separately below.
        EXPECT_EQ(ours->type(), theirs.type());
    }

    const auto zeros = ReadSaveJson(R"({"minus zero":-0,"zero":0})");
    ASSERT_TRUE(zeros);
    EXPECT_EQ(zeros->at("minus zero").type(), Json::value_t::number_integer);
    EXPECT_EQ(zeros->at("zero").type(), Json::value_t::number_unsigned);

    // Many members: the indexed path keeps order and lets the last duplicate win.
    std::string wide = "{";
    // One hundred members share sixty names, so k0 to k39 occur twice: k0 is first 0 and ends as
    // 60, yet must keep its first place. The comma left after the last member is then overwritten
    // by the closing brace.
    for (int i = 0; i < 100; ++i) wide += "\"k" + std::to_string(i % 60) + "\":" + std::to_string(i) + ",";
    wide.back() = '}';
    EXPECT_EQ(ReadSaveJson(wide)->dump(), Json::parse(wide).dump());

    // The raw byte strings near the end are a lone FF, an overlong slash, an encoded surrogate, a
    // code point past U+10FFFF and a sequence cut short. JSON has no comments, so the trailing
    // slashes are refused too.
    const char* invalid[] = {
        "",
        " ",
        "{",
        "}",
        "[1,]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{a:1}",
        "[01]",
        "[1.]",
        "[.5]",
        "[1e]",
        "[-]",
        "[+1]",
        "tru",
        "nul",
        "[1] 2",
        "\"open",
        "\"bad \\x escape\"",
        "\"\\u12\"",
        "\"\\ud800\"",
        "\"\\udc00\"",
        "\"tab\there\"",
        "\"\xff\"",
        "\"\xc0\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xe4\xb8\"",
        "[1e400]",
        "{\"a\":1}//",
    };
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(ReadSaveJson(text, &error));
        EXPECT_TRUE(error.starts_with("byte ")) << error;
        // Guards the list itself: a text the library accepts does not belong here. [1e400] is
        // exempt, being well-formed JSON whose value no double can hold.
        EXPECT_FALSE(Json::accept(text) && std::string_view(text) != "[1e400]") << "the general parser accepts it";
    }
}

// Broken saves are reported in the words and at the bytes they always were.
TEST(SaveJsonReaderTest, SaysWhereABrokenTextBreaks) {
    // Offsets count bytes from 0. A bad literal or number is reported at its first character, so
    // tru is at byte 5, while an unpaired surrogate is reported just after its escape, at byte 8.
    // In the out-of-range case the 20-digit integer passes as a double, and the error is at byte
    // 31, where 1e999 starts.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "byte 0: unexpected character"},
        {"\xef\xbb\xbf{}", "byte 0: unexpected character"},
        {R"({"a" 1})", "byte 5: expected ':'"},
        {"[1,]", "byte 3: unexpected character"},
        {R"({"a":1,})", "byte 7: expected a member name"},
        {"[1 2]", "byte 3: expected ',' or ']'"},
        {R"({"a":1 "b":2})", "byte 7: expected ',' or '}'"},
        {"[01]", "byte 2: expected ',' or ']'"},
        {"[-x]", "byte 1: invalid number"},
        {R"({"a":tru})", "byte 5: invalid literal"},
        {R"(["\x"])", "byte 3: invalid escape"},
        {R"(["\ud800x"])", "byte 8: unpaired high surrogate"},
        {R"(["\udc00"])", "byte 8: unpaired low surrogate"},
        {R"(["\u12"])", "byte 7: invalid \\u escape"},
        {"[\"ab\x01\"]", "byte 4: control character in a string"},
        {"[\"\xc0\xaf\"]", "byte 2: invalid UTF-8"},
        {R"({"n":99999999999999999999, "m":1e999})", "byte 31: number out of range"},
        {"[1] 2", "byte 4: unexpected text after the value"},
        {"\"open", "byte 5: unterminated string"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(ReadSaveJson(text, &error));
        EXPECT_EQ(error, expected);
        std::string outlineError;
        // The outline reader must give the same wording and offset, so a message does not depend
        // on which of the two readers met the text.
        EXPECT_FALSE(ReadSaveJsonOutline(text, {}, &outlineError));
        EXPECT_EQ(outlineError, expected);
    }
}

TEST(SaveJsonReaderTest, RefusesNestingDeeperThanAnySave) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string error;
    EXPECT_FALSE(ReadSaveJson(deep, &error));
    EXPECT_NE(error.find("too deep"), std::string::npos);
    const std::string fine = std::string(300, '[') + std::string(300, ']');
    EXPECT_TRUE(ReadSaveJson(fine));
    // The limit itself: 513 containers, as long as nothing stands in the innermost.
    const std::string deepest = std::string(513, '[') + std::string(513, ']');
    EXPECT_TRUE(ReadSaveJson(deepest));
    // A value inside the 513th container would be one level too deep, and the error points at that
    // value: 513 brackets fill bytes 0 to 512, so the 1 stands at byte 513.
    EXPECT_FALSE(ReadSaveJson(std::string(513, '[') + "1" + std::string(513, ']'), &error));
    EXPECT_EQ(error, "byte 513: nesting is too deep");
}

// A restore checks cloud texts without building them: it must refuse exactly what reading them
// refuses, with the same reason, and accept everything else.
TEST(SaveJsonReaderTest, CheckingATextAgreesWithReadingItIntoItsRecord) {
    // The list mixes broken syntax, wrong member types, repeated members in both orders and
    // nesting of 600, which is past the limit even inside states that a check could skip over.
    // Repeating customStates as object then array, and the reverse, shows whether checking and
    // reading agree on which duplicate counts.
    std::vector<std::string> texts = {
        "{}",
        "[]",
        "null",
        "3",
        R"("s")",
        "",
        "{",
        R"({"a":1,})",
        R"({"serviceStates":{"x":{"y":[1,2,{"z":"\u00e9"}]}},"customStates":{"v":1.5}})",
        R"({"serviceStates":null,"customStates":null})",
        R"({"serviceStates":[],"customStates":{}})",
        R"({"customStates":"text"})",
        R"({"customStates":7})",
        R"({"customStates":{"a":1},"customStates":[1]})",
        R"({"customStates":[1],"customStates":{"a":1}})",
        R"({"playbackSpot":{"scriptName":"Prologue","lineIndex":4,"inlineIndex":0}})",
        R"({"playbackSpot":{"scriptName":3}})",
        R"({"playbackSpot":{"lineIndex":1.5}})",
        R"({"playbackSpot":{"lineIndex":99999999999}})",
        R"({"playbackSpot":[]})",
        R"({"playerRollbackAllowed":true})",
        R"({"playerRollbackAllowed":1})",
        R"({"saveDateTime":5})",
        R"({"thumbnailBase64":"QUJD"})",
        R"({"rollbackStack":[{"scriptName":"A","lineIndex":1}]})",
        R"({"rollbackStack":[{"scriptName":"A"},{"lineIndex":"x"}]})",
        R"({"rollbackStack":{}})",
        R"({"customStates":{"deep":[[[[1]]]]}} x)",
        R"({"customStates":{"n":1e400}})",
        "{\"customStates\":{\"bad\":\"\xc0\xaf\"}}",
        R"({"customStates":{"esc":"\ud800"}})",
        "{\"customStates\":" + std::string(600, '[') + std::string(600, ']') + "}",
        "{\"serviceStates\":{\"x\":" + std::string(600, '[') + std::string(600, ']') + "}}",
        R"({"serviceStates":{"a":1,"a":{"b":2}},"customStates":{}})",
        R"({"serviceStates":{"a":1,}})",
        R"({"serviceStates":{"engine::ScriptPlayer":{}}})",
        R"({"serviceStates":"x","playbackSpot":{}})",
        // Texts the fast road leaves to the slow one.
        R"({"playbackSpot":{"scriptName":"A","lineIndex":-0},"saveDateTime":-0})",
        R"({"serviceStates":{"a":99999999999999999999},"customStates":{"n":99999999999999999999}})",
        R"({"playbackSpot":{"lineIndex":99999999999999999999}})",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        // The same answer and, when it fails, the same reason.
        const auto same = [](const auto& read, const engine::Expected<void>& check) {
            EXPECT_EQ(check.ok(), read.ok());
            if (!read.ok() && !check.ok()) {
                EXPECT_EQ(check.message(), read.message());
            }
            // Hands back what the full read said, which becomes the expected readability for the
            // check by kind below.
            return read.ok();
        };
        const bool read = same(GameStateMap::FromJsonText(text), GameStateMap::CheckJsonText(text));
        const bool readSettings = same(SettingsStateMap::FromJsonText(text), SettingsStateMap::CheckJsonText(text));
        const bool readGlobal = same(GlobalStateMap::FromJsonText(text), GlobalStateMap::CheckJsonText(text));
        // The kind check reads exactly as the record's reader does; only a readable text can
        // belong to another kind.
        for (const auto& [kind, readable] :
             {std::pair{SaveKind::Settings, readSettings}, {SaveKind::Global, readGlobal}, {SaveKind::Game, read}}) {
            // Only the Unreadable outcome is compared; the other outcomes are not told apart here.
            const SaveTextCheck check = CheckSaveText(kind, text);
            EXPECT_EQ(check.outcome == SaveTextCheck::Outcome::Unreadable, !readable) << SaveKindName(kind);
        }
    }
}

}  // namespace
}  // namespace engine
