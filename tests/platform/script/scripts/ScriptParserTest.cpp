#include <gtest/gtest.h>

#include "platform/script/scripts/ScriptParser.h"

namespace engine {
namespace {

ScriptLine ParseOne(std::string_view text) {
    auto result = ScriptParser::Parse("Test", text);
    EXPECT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors[0].ToString());
    return result.script.lines.empty() ? ScriptLine{} : result.script.lines[0];
}

TEST(ScriptParserTest, StatementKinds) {
    const auto result = ScriptParser::Parse("Prologue", "# Start\n; a note\nKai: Hello there.\nThe rain fell.\n\n@Goto .End\n");
    ASSERT_TRUE(result.ok());
    const auto& lines = result.script.lines;
    ASSERT_EQ(lines.size(), 6u) << "a final line break ends the last line";
    EXPECT_EQ(lines[0].kind, ScriptLineKind::Label);
    EXPECT_EQ(lines[0].label, "Start");
    EXPECT_EQ(lines[1].kind, ScriptLineKind::Comment);
    EXPECT_EQ(lines[1].text, "a note");
    EXPECT_EQ(lines[2].kind, ScriptLineKind::Print);
    EXPECT_EQ(lines[2].author, "Kai");
    EXPECT_EQ(lines[2].text, "Hello there.");
    EXPECT_EQ(lines[3].author, "");
    EXPECT_EQ(lines[3].text, "The rain fell.");
    EXPECT_EQ(lines[4].kind, ScriptLineKind::Empty);
    EXPECT_EQ(lines[5].kind, ScriptLineKind::Command);
    EXPECT_EQ(lines[5].command, "Goto");
    EXPECT_EQ(lines[5].lineNumber, 6);
    EXPECT_EQ(result.script.FindLabel("Start"), 0u);
    EXPECT_EQ(result.script.FindLabel("End"), std::nullopt);
}

TEST(ScriptParserTest, CommandParameters) {
    struct Case {
        const char* line;
        std::vector<std::pair<std::string, std::string>> expected;  // name, value
    };
    const Case cases[] = {
        {"@CustomPassEnd end:G_END2", {{"end", "G_END2"}}},
        {"@Goto Prologue.Start", {{"", "Prologue.Start"}}},
        {"@SetCustomVariable \"a = 1; b = \\\"x\\\"\"", {{"", "a = 1; b = \"x\""}}},
        {"@flashInOut inTime:0.2 outTime:0.5 color:1,1,1,1", {{"inTime", "0.2"}, {"outTime", "0.5"}, {"color", "1,1,1,1"}}},
        {"@CustomChoice \"Go left\" goto:.Left lock:true if:\"G_END1 == \\\"True\\\"\"",
         {{"", "Go left"}, {"goto", ".Left"}, {"lock", "true"}, {"if", "G_END1 == \"True\""}}},
        {"@title", {}},
        {"@print path:C:\\x", {{"path", "C:\\x"}}},
        {"@SetCustomVariable a = 1; b = a + 2", {{"", "a = 1; b = a + 2"}}},
        {"@choice Wait with her goto:.Wait", {{"", "Wait with her"}, {"goto", ".Wait"}}},
        {"@Goto Prologue.Start if:ok", {{"", "Prologue.Start"}, {"if", "ok"}}},
    };
    for (const auto& c : cases) {
        const ScriptLine line = ParseOne(c.line);
        ASSERT_EQ(line.parameters.size(), c.expected.size()) << c.line;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(line.parameters[i].name, c.expected[i].first) << c.line;
            EXPECT_EQ(line.parameters[i].value, c.expected[i].second) << c.line;
        }
    }
}

TEST(ScriptParserTest, BadLinesNameTheScriptAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"@", "a command needs a name right after '@'"},
        {"@Say text:\"unclosed", "a quoted value is not closed"},
        {"@Say a:1 a:2", "parameter 'a' is given twice"},
        {"@Say one \"two\"", "a command takes one nameless value only"},
        {"@Say a:", "parameter 'a' has no value"},
        {"@Say a:\"x\"y", "expected a blank after the closing quote"},
        {"#", "a label needs a name after '#'"},
        {"# Two words", "may hold only letters, digits and '_'"},
        {"# Same\n# Same", "label 'Same' is defined twice"},
    };
    for (const auto& [text, message] : cases) {
        const auto result = ScriptParser::Parse("Broken", text);
        ASSERT_EQ(result.errors.size(), 1u) << text;
        EXPECT_NE(result.errors[0].message.find(message), std::string::npos) << text << " -> " << result.errors[0].message;
        EXPECT_TRUE(result.errors[0].ToString().starts_with("Broken:")) << result.errors[0].ToString();
    }
    EXPECT_EQ(ScriptParser::Parse("Broken", "ok\n# Same\n# Same").errors[0].line, 3);
}

TEST(ScriptParserTest, PrintedTextEscapesAndAuthors) {
    EXPECT_EQ(ParseOne("Note\\: not an author").author, "");
    EXPECT_EQ(ParseOne("Note\\: not an author").text, "Note: not an author");
    EXPECT_EQ(ParseOne("Kai: line one\\nline two").text, "line one\nline two");
    EXPECT_EQ(ParseOne("凯: 你好").author, "凯");
    EXPECT_EQ(ParseOne("Time:3pm").author, "") << "an author is followed by a blank";
    EXPECT_EQ(ParseOne("\xEF\xBB\xBFKai: hi").author, "Kai") << "a byte-order mark is not text";
}

TEST(ScriptParserTest, TextIdsAreStableAndCanBeGiven) {
    const ScriptLine line = ParseOne("Kai: Hello there.");
    EXPECT_EQ(line.textId, ScriptParser::TextId("Test", "Hello there."));
    EXPECT_EQ(ScriptParser::TextId("Test", "Hello there."), "~8444798d");
    EXPECT_NE(ScriptParser::TextId("Other", "Hello there."), line.textId);
    const ScriptLine given = ParseOne("Kai: Press it again! ~c65b3e09");
    EXPECT_EQ(given.textId, "~c65b3e09");
    EXPECT_EQ(given.text, "Press it again!");
    EXPECT_EQ(ParseOne("Not an id ~C65B3E09").text, "Not an id ~C65B3E09");
}

TEST(ScriptParserTest, LongScriptsParseLineByLine) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "# L" + std::to_string(i) + "\nKai: line " + std::to_string(i) + "\n@Wait 0.1\n";
    const auto result = ScriptParser::Parse("Long", text);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.script.lines.size(), 3000u);
    EXPECT_EQ(result.script.FindLabel("L999"), 2997u);
}

// Labels are found through an index built at parse time; a twice-written label (a parse error the
// player still runs past) resolves to its first line, and a script edited after parsing is not
// answered from a stale index.
TEST(ScriptParserTest, LabelIndexMatchesTheLines) {
    auto result = ScriptParser::Parse("Twice", "# A\n# B\n# A\nKai: hi\n");
    EXPECT_FALSE(result.ok());
    Script script = std::move(result.script);
    EXPECT_EQ(script.FindLabel("A"), 0u);
    EXPECT_EQ(script.FindLabel("B"), 1u);
    EXPECT_EQ(script.FindLabel("C"), std::nullopt);

    script.lines.erase(script.lines.begin());  // every index shifts
    EXPECT_EQ(script.FindLabel("B"), 0u);
    EXPECT_EQ(script.FindLabel("A"), 1u);
    script.IndexLabels();
    script.lines[0].label = "C";  // renamed in place: the index still points line 0 at "B"
    EXPECT_EQ(script.FindLabel("B"), std::nullopt);
    script.IndexLabels();
    EXPECT_EQ(script.FindLabel("C"), 0u);
    EXPECT_EQ(script.FindLabel("A"), 1u);
}

}  // namespace
}  // namespace engine
