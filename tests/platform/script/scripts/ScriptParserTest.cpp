/*
 * Tests how script text is split into lines and how each line is read: its kind, label, author,
 * text, id and command parameters, and the errors for lines that are wrong. It then checks that
 * the ways of reading agree, namely the lines a parsed script keeps, one line read on demand, and
 * ForEachLine over a whole text or over pieces from a reader. Lines hold views into the script's
 * text, so the helpers keep the script beside the line or copy strings out of it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/script/scripts/ScriptParser.h"

namespace engine {
namespace {

// A line is a view into its script, so the script is kept beside it.
struct Parsed {
    // For input that should be valid: any error fails the test and prints the first one, but the
    // test goes on.
    explicit Parsed(std::string text) : result(ScriptParser::Parse("Test", std::move(text))) {
        EXPECT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors[0].ToString());
    }
    ScriptParseResult result;
    // The first line, or an empty record for a script without lines. It must not outlive this
    // object, whose script owns the text it points to.
    [[nodiscard]] ScriptLine line() const {
        return result.script.lines().empty() ? ScriptLine() : result.script.Line(0);
    }
};

// The Parsed is a temporary that dies at the end of the statement, so the author is copied into a
// string before that.
std::string AuthorOf(std::string text) { return std::string(Parsed(std::move(text)).line().author()); }
std::string TextOf(std::string text) { return std::string(Parsed(std::move(text)).line().text()); }

TEST(ScriptParserTest, StatementKinds) {
    const auto result =
        ScriptParser::Parse("Prologue", "# Start\n; a note\nKai: Hello there.\nThe rain fell.\n\n@Goto .End\n");
    ASSERT_TRUE(result.ok());
    const auto& lines = result.script.lines();
    ASSERT_EQ(lines.size(), 6u) << "a final line break ends the last line";
    EXPECT_EQ(lines[0].kind, ScriptLineKind::Label);
    EXPECT_EQ(lines[0].label(), "Start");
    EXPECT_EQ(lines[1].kind, ScriptLineKind::Comment);
    EXPECT_EQ(lines[1].text(), "a note");
    EXPECT_EQ(lines[2].kind, ScriptLineKind::Print);
    EXPECT_EQ(lines[2].author(), "Kai");
    EXPECT_EQ(lines[2].text(), "Hello there.");
    EXPECT_EQ(lines[3].author(), "");
    EXPECT_EQ(lines[3].text(), "The rain fell.");
    EXPECT_EQ(lines[4].kind, ScriptLineKind::Empty);
    EXPECT_EQ(lines[5].kind, ScriptLineKind::Command);
    EXPECT_EQ(lines[5].command(), "Goto");
    // Line numbers count from 1, while positions in lines() and the results of FindLabel count
    // from 0.
    EXPECT_EQ(lines[5].lineNumber, 6);
    EXPECT_EQ(result.script.FindLabel("Start"), 0u);
    // The script jumps to .End without defining it, yet it parsed without errors: Parse does not
    // check where a jump leads.
    EXPECT_EQ(result.script.FindLabel("End"), std::nullopt);
}

TEST(ScriptParserTest, CommandParameters) {
    struct Case {
        const char* line;
        std::vector<std::pair<std::string, std::string>> expected;  // name, value
    };
    // A value without a name is listed under an empty one. It may contain blanks even unquoted,
    // and ends where a word like goto: starts the next parameter. Only the first colon splits name
    // from value, so path:C:\x keeps the second. Inside quotes, \" becomes a plain quote.
    const Case cases[] = {
        {"@CustomPassEnd end:G_END2", {{"end", "G_END2"}}},
        {"@Goto Prologue.Start", {{"", "Prologue.Start"}}},
        {"@SetCustomVariable \"a = 1; b = \\\"x\\\"\"", {{"", "a = 1; b = \"x\""}}},
        {"@flashInOut inTime:0.2 outTime:0.5 color:1,1,1,1",
         {{"inTime", "0.2"}, {"outTime", "0.5"}, {"color", "1,1,1,1"}}},
        {"@CustomChoice \"Go left\" goto:.Left lock:true if:\"G_END1 == \\\"True\\\"\"",
         {{"", "Go left"}, {"goto", ".Left"}, {"lock", "true"}, {"if", "G_END1 == \"True\""}}},
        {"@title", {}},
        {"@print path:C:\\x", {{"path", "C:\\x"}}},
        {"@SetCustomVariable a = 1; b = a + 2", {{"", "a = 1; b = a + 2"}}},
        {"@choice Wait with her goto:.Wait", {{"", "Wait with her"}, {"goto", ".Wait"}}},
        {"@Goto Prologue.Start if:ok", {{"", "Prologue.Start"}, {"if", "ok"}}},
    };
    for (const auto& c : cases) {
        // Both the script and the line are kept in variables, because the parameters compared
        // below may point into either.
        const Parsed parsed(c.line);
        const ScriptLine line = parsed.line();
        const auto parameters = line.parameters();
        ASSERT_EQ(parameters.size(), c.expected.size()) << c.line;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(parameters[i].name, c.expected[i].first) << c.line;
            EXPECT_EQ(parameters[i].value, c.expected[i].second) << c.line;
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
        // Exactly one error, so a bad line does not set off further ones.
        ASSERT_EQ(result.errors.size(), 1u) << text;
        // Looks for a part of the message, so its other words may change without breaking the
        // test.
        EXPECT_NE(result.errors[0].message.find(message), std::string::npos)
            << text << " -> " << result.errors[0].message;
        EXPECT_TRUE(result.errors[0].ToString().starts_with("Broken:")) << result.errors[0].ToString();
    }
    EXPECT_EQ(ScriptParser::Parse("Broken", "ok\n# Same\n# Same").errors[0].line, 3);
}

TEST(ScriptParserTest, PrintedTextEscapesAndAuthors) {
    // The escaped colon no longer ends an author, so the whole line is text, and the backslash is
    // dropped from it.
    EXPECT_EQ(AuthorOf("Note\\: not an author"), "");
    EXPECT_EQ(TextOf("Note\\: not an author"), "Note: not an author");
    // The script holds a backslash and an n here, which reading turns into a real line break.
    EXPECT_EQ(TextOf("Kai: line one\\nline two"), "line one\nline two");
    EXPECT_EQ(AuthorOf("凯: 你好"), "凯");
    EXPECT_EQ(AuthorOf("Time:3pm"), "") << "an author is followed by a blank";
    EXPECT_EQ(AuthorOf("\xEF\xBB\xBFKai: hi"), "Kai") << "a byte-order mark is not text";
}

TEST(ScriptParserTest, TextIdsAreStableAndCanBeGiven) {
    const Parsed line("Kai: Hello there.");
    // The id is made from the script's name and the text, without the author, so giving a line to
    // another speaker keeps its id.
    EXPECT_EQ(line.line().textId(), ScriptParser::TextId("Test", "Hello there."));
    // A fixed value, so a change in how ids are computed shows up here even if it is consistent
    // with itself.
    EXPECT_EQ(ScriptParser::TextId("Test", "Hello there."), "~8444798d");
    EXPECT_NE(ScriptParser::TextId("Other", "Hello there."), line.line().textId());
    // A final ~ with eight lowercase hexadecimal digits is taken as the line's id and cut from the
    // text. The two cases further down, with capitals and with a g, do not fit that form and stay
    // text.
    const Parsed given("Kai: Press it again! ~c65b3e09");
    EXPECT_EQ(given.line().textId(), "~c65b3e09");
    EXPECT_EQ(given.line().text(), "Press it again!");
    EXPECT_EQ(TextOf("Not an id ~C65B3E09"), "Not an id ~C65B3E09");
    EXPECT_EQ(TextOf("Not an id ~c65b3e0g"), "Not an id ~c65b3e0g");
    EXPECT_EQ(Parsed("Kai: line\\none ~0000abcd").line().textId(), "~0000abcd") << "escaped text keeps a given id";
}

TEST(ScriptParserTest, LongScriptsParseLineByLine) {
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "# L" + std::to_string(i) + "\nKai: line " + std::to_string(i) + "\n@Wait 0.1\n";
    const auto result = ScriptParser::Parse("Long", text);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.script.lines().size(), 3000u);
    // Each round writes three lines and the label is the first of them, so L999 is at 3 × 999 =
    // 2997.
    EXPECT_EQ(result.script.FindLabel("L999"), 2997u);
}

// A twice-written label (a parse error the player still runs past) resolves to its first line.
TEST(ScriptParserTest, TwiceWrittenLabelsResolveToTheFirst) {
    const auto result = ScriptParser::Parse("Twice", "# A\n# B\n# A\nKai: hi\n");
    EXPECT_FALSE(result.ok());
    // The lines are kept despite the error, and A is found at 0 rather than at its repetition at
    // 2.
    EXPECT_EQ(result.script.FindLabel("A"), 0u);
    EXPECT_EQ(result.script.FindLabel("B"), 1u);
    EXPECT_EQ(result.script.FindLabel("C"), std::nullopt);
}

// Lines are views into text the script owns: they must survive the script being moved (a short text
// lives inside its string and would move with it) and values whose escapes were resolved.
TEST(ScriptParserTest, LinesStayValidWhenTheScriptMoves) {
    // Kept short enough to lie inside the string object itself, whose address changes with every
    // move. The command has one value with an escape and one without, so both resolved text and
    // plain views are tried.
    ScriptParseResult result = ScriptParser::Parse("Tiny", "# A\nK: a\\nb\n@x \"q\\\"\" n:1\n");
    ASSERT_TRUE(result.ok());
    Script moved = std::move(result.script);
    std::vector<Script> many;
    many.push_back(ScriptParser::Parse("Other", "x").script);
    many.push_back(std::move(moved));
    many.resize(40);  // moves every script again
    // The script under test was put in second, after the one named "Other".
    const Script& script = many[1];
    ASSERT_EQ(script.lines().size(), 3u);
    EXPECT_EQ(script.lines()[0].label(), "A");
    EXPECT_EQ(script.lines()[1].author(), "K");
    EXPECT_EQ(script.lines()[1].text(), "a\nb");
    ASSERT_EQ(script.lines()[2].parameters().size(), 2u);
    EXPECT_EQ(script.lines()[2].parameters()[0].value, "q\"");
    EXPECT_EQ(script.lines()[2].Parameter("n")->value, "1");
    EXPECT_EQ(script.FindLabel("A"), 0u);
}

// A script keeps only where its lines start; a line is read when asked for, and what it owns (the
// values whose escapes were resolved) goes with it, copies included.
TEST(ScriptParserTest, LinesAreReadWhenAskedAndOwnTheirValues) {
    const auto parsed = ScriptParser::Parse("Asked", "@x \"q\\\"\" n:1\n\n  Kai: a\\nb  \n@Goto .End\n");
    ASSERT_TRUE(parsed.ok());
    const Script& script = parsed.script;
    ASSERT_EQ(script.lineCount(), 4u);
    // One record is used for several reads, as a caller would do to avoid making a new one for
    // each line.
    ScriptLine reused;
    script.ReadLine(0, reused);
    // Copied before the record is filled again, so the checks further down show that the copy
    // depends on nothing in it.
    const ScriptLine copy = reused;
    ASSERT_EQ(copy.parameters().size(), 2u);
    script.ReadLine(1, reused);
    EXPECT_EQ(reused.kind, ScriptLineKind::Empty);
    EXPECT_TRUE(reused.parameters().empty()) << "a record read again keeps nothing of the line before";
    script.ReadLine(2, reused);
    // The blanks around the line in the source are dropped as well.
    EXPECT_EQ(reused.text(), "a\nb");
    EXPECT_EQ(reused.lineNumber, 3);
    EXPECT_EQ(copy.parameters()[0].value, "q\"") << "a copy keeps its resolved values";
    EXPECT_EQ(copy.Parameter("n")->value, "1");
    // What is told from a line's first characters is what reading it finds.
    for (std::size_t i = 0; i < script.lineCount(); ++i) {
        // Reads the line in full to compare it with the two shortcuts, which take only its
        // position.
        const ScriptLine line = script.Line(i);
        EXPECT_EQ(script.KindAt(i), line.kind) << i;
        EXPECT_EQ(script.StatementAt(i), line.statement()) << i;
    }
    EXPECT_EQ(script.StatementAt(3), "Goto .End") << "the last line ends before its line break";
    // Positions run from 0 to 3, so 4 is the first one past the end.
    EXPECT_THROW((void)script.lines().at(4), std::out_of_range);
}

// Puts everything a line holds into one string, so two readings can be compared as lists of
// strings. It copies the views, which lets the result outlive the line. The command with q" and
// n:1 ends in |x|=q"|n=1, the nameless value having nothing before its equals sign.
std::string Describe(const ScriptLine& line, bool ok) {
    std::string out = std::to_string(line.lineNumber) + (ok ? " " : " broken ") +
                      std::to_string(static_cast<int>(line.kind)) + "|" + std::string(line.label()) + "|" +
                      std::string(line.author()) + "|" + std::string(line.text()) + "|" + line.textId() + "|" +
                      std::string(line.command());
    for (const auto& p : line.parameters()) out += "|" + std::string(p.name) + "=" + std::string(p.value);
    return out;
}

// The linter reads scripts line by line without keeping them; it must see what Parse keeps.
TEST(ScriptParserTest, ReadingLineByLineSeesWhatParseKeeps) {
    const std::string text = "# A\n; note\nKai: hi \\n there\n@x \"q\\\"\" n:1\n@x a:1 a:2\n# A\nplain ~0000abcd\n";
    const auto parsed = ScriptParser::Parse("Same", text);
    std::vector<std::string> seen;
    const auto problems = ScriptParser::ForEachLine(
        "Same", text, [&](const ScriptLine& line, bool ok) { seen.push_back(Describe(line, ok)); });
    std::vector<std::string> kept;
    for (const ScriptLine& line : parsed.script.lines()) {
        // Parse keeps broken lines too but reports errors apart from them, so whether a line is
        // good is worked out from the line numbers of the errors. ForEachLine passes the same
        // answer as ok.
        const bool ok = std::none_of(parsed.errors.begin(), parsed.errors.end(),
                                     [&](const auto& e) { return e.line == line.lineNumber; });
        kept.push_back(Describe(line, ok));
    }
    EXPECT_EQ(seen, kept);
    ASSERT_EQ(problems.size(), parsed.errors.size());
    for (std::size_t i = 0; i < problems.size(); ++i) EXPECT_EQ(problems[i].ToString(), parsed.errors[i].ToString());
    EXPECT_EQ(problems.size(), 2u) << "the repeated parameter and the label written twice";
}

// Read a piece at a time, lines cut by the pieces' ends come out whole, numbered on, and a read that
// fails fails the reading.
TEST(ScriptParserTest, ReadingInPiecesSeesWhatParseKeeps) {
    // Covers a byte-order mark, a line longer than the small pieces, a repeated label, a last line
    // without a break, an empty text and a lone line break.
    const std::string texts[] = {
        "\xEF\xBB\xBF# A\nKai: a line longer than any piece, with an escape \\n here\n@x \"q\" n:1\n# A\nlast without "
        "a break",
        "",
        "\n",
        "one\n",
        "\xEF\xBB\xBFKai: hi",
    };
    for (const std::string& text : texts) {
        const auto parsed = ScriptParser::Parse("Same", text);
        std::vector<std::string> kept;
        for (const ScriptLine& line : parsed.script.lines())
            kept.push_back(Describe(line, std::none_of(parsed.errors.begin(), parsed.errors.end(),
                                                       [&](const auto& e) { return e.line == line.lineNumber; })));
        // A piece of 1 cuts through the byte-order mark and the escapes, while 4096 takes each
        // text in one go.
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{4096}}) {
            std::size_t at = 0;
            std::vector<std::string> seen;
            const auto problems = ScriptParser::ForEachLine(
                "Same",
                [&](std::span<char> into) -> Expected<std::size_t> {
                    // Gives no more than fits the buffer, is left of the text, or the piece size
                    // allows. At the end that is 0, which tells the reader's caller that the text
                    // is over; for the empty text it is so on the first call.
                    const std::size_t n = std::min({into.size(), text.size() - at, pieceSize});
                    std::copy_n(text.data() + at, n, into.data());
                    at += n;
                    return n;
                },
                [&](const ScriptLine& line, bool ok) { seen.push_back(Describe(line, ok)); }, pieceSize);
            // Stops the test before problems is dereferenced, should the reading itself have
            // failed.
            ASSERT_TRUE(problems.ok());
            EXPECT_EQ(seen, kept) << "pieces of " << pieceSize;
            EXPECT_EQ(problems->size(), parsed.errors.size()) << "pieces of " << pieceSize;
        }
    }
    // A reader that fails at once. This is kept apart from errors in the script: the result holds
    // no list of problems, only the reader's own message, passed on unchanged.
    const auto failed = ScriptParser::ForEachLine(
        "Same",
        [](std::span<char>) -> Expected<std::size_t> { return Fail("cannot read Same.txt: Input/output error"); },
        [](const ScriptLine&, bool) {});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.message(), "cannot read Same.txt: Input/output error");
}

}  // namespace
}  // namespace engine
