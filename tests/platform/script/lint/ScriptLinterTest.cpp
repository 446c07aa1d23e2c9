/*
 * Builds a small content folder on disk, lints it against the built-in commands and compares the
 * diagnostics as text. The fixture lays down the pictures, the clip and the second script that
 * commands can refer to; each test then adds its own scripts and calls Lint. A diagnostic reads as
 * script, line and message, so the tests pin the reported place as well as the wording.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/script/lint/ScriptLinter.h"
#include "platform/script/player/BuiltinCommands.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ScriptLinterTest : public ::testing::Test {
protected:
    // The baseline that references resolve against. The pictures hold a single dash and still
    // satisfy the clean test, so the linter looks for the file and does not decode the image.
    ScriptLinterTest() {
        RegisterBuiltinCommands(registry);
        Write("images/Backgrounds/Forest.png", "-");
        Write("images/Characters/Kai.png", "-");
        Write("audio/Music/Rain.json", R"({"seconds": 3})");
        Write("scripts/Side.txt", "# Inside\nInside.\n@Return\n");
    }

    // Folders are created first because an output stream does not create them. Binary mode keeps
    // the line feeds as written on each platform.
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = dir.path() / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // The whole folder is linted, so Side.txt is checked in each test too and has to stay free of
    // problems, or its lines would turn up in the expected lists.
    [[nodiscard]] std::vector<std::string> Lint() const {
        std::vector<std::string> out;
        for (const auto& d : ScriptLinter::Lint(dir.path().string(), registry)) out.push_back(d.ToString());
        return out;
    }

    testing::TempDir dir;
    CommandRegistry registry;
};

// References take several forms here: "Kai" stands for Characters/Kai under images/, ".Start" for
// a label in the same script, "Side.Inside" for one in another script, and "Side" for a script
// without a label. Settings and CG/Forest have no file behind them and must still pass.
TEST_F(ScriptLinterTest, ACleanFolderHasNothingToSay) {
    Write("scripts/Start.txt",
          "; every built-in, used well\n"
          "# Start\n"
          "@back Backgrounds/Forest\n"
          "@char Kai pos:0.3\n"
          "@bgm Music/Rain volume:0.6 fade:1\n"
          "Kai: Hello.\n"
          "@print \"Narration.\" wait:false\n"
          "@SetCustomVariable \"a = 1; b = \\\"x\\\"\" if:\"a == 0\"\n"
          "@Gosub Side.Inside\n"
          "@choice \"Go\" goto:.Start set:\"a = a + 1\"\n"
          "@choice \"Stay\" gosub:Side\n"
          "@Wait 0.5\n"
          "@showUI Settings\n"
          "@unlock CG/Forest\n"
          "@Stop\n");
    EXPECT_EQ(Lint(), std::vector<std::string>{});
}

TEST_F(ScriptLinterTest, FindsEveryKindOfProblemAndKeepsGoing) {
    Write("scripts/Start.txt",
          "# Start\n"                                // 1
          "# Start\n"                                // 2  label twice
          "@nonsense 1\n"                            // 3  unknown alias
          "@Goto .Start colour:red\n"                // 4  unknown parameter
          "@Wait\n"                                  // 5  missing required value
          "@Wait soon\n"                             // 6  value does not fit
          "@Goto .Nowhere\n"                         // 7  missing label
          "@Gosub Missing.Start\n"                   // 8  missing script
          "@choice \"Go\" goto:Side.Outside\n"       // 9  missing label in another script
          "@back Backgrounds/Desert\n"               // 10 missing picture
          "@bgm Music/Storm\n"                       // 11 missing clip
          "@char Ana\n"                              // 12 missing default picture
          "@SetCustomVariable \"a = \" if:\"(a\"\n"  // 13 if: and the assignments do not parse
          "@print \"open\n"                          // 14 not closed (the parser's, reported once)
          "@back ../../etc/passwd\n"                 // 15 leaves the content folder
          "Fine.\n");
    const std::vector<std::string> expected{
        "Start:2: label 'Start' is defined twice",
        "Start:3: unknown command 'nonsense'",
        "Start:4: @Goto: unknown parameter 'colour'",
        "Start:5: @Wait: needs a nameless value",
        "Start:6: @Wait: the nameless value: 'soon' is not a number (decimal expected)",
        "Start:7: @Goto: script 'Start' has no label 'Nowhere'",
        "Start:8: @Gosub: there is no script 'Missing'",
        "Start:9: @choice: goto: script 'Side' has no label 'Outside'",
        "Start:10: @back: there is no resource 'Backgrounds/Desert' under images/",
        "Start:11: @bgm: there is no resource 'Music/Storm' under audio/",
        "Start:12: @char: there is no resource 'Characters/Ana' under images/",
        "Start:13: @SetCustomVariable: if: '(a' does not parse: ",
        "Start:13: @SetCustomVariable: the assignments 'a = ' do not parse: ",
        "Start:14: a quoted value is not closed",
        "Start:15: @back: ",
    };
    const auto found = Lint();
    // Stops the test on a different count, since the loop below indexes found by the size of
    // expected.
    ASSERT_EQ(found.size(), expected.size()) << ::testing::PrintToString(found);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(found[i].starts_with(expected[i])) << found[i];
}

TEST_F(ScriptLinterTest, ProblemsComeSortedByScriptAndLine) {
    Write("scripts/B.txt", "@Goto A.Nope\n");
    Write("scripts/A.txt", "\n@Wait -1\n@nonsense\n");
    EXPECT_EQ(Lint(),
              (std::vector<std::string>{"A:2: @Wait: cannot wait a negative time", "A:3: unknown command 'nonsense'",
                                        "B:1: @Goto: script 'A' has no label 'Nope'"}));
}

// Each statement is checked once a script: a repeated one is still reported on every line, and the
// same words in another script are checked against that script.
TEST_F(ScriptLinterTest, ARepeatedStatementIsReportedOnEveryLine) {
    // The first line jumps to a label defined further down, so labels have to be collected before
    // targets are checked. Both jumps in A are fine, while the same words in B fail because B has
    // no such label.
    Write("scripts/A.txt", "@Goto .Here\n@Wait soon\n@Wait soon\n# Here\n@Goto .Here\n");
    Write("scripts/B.txt", "@Goto .Here\n");
    EXPECT_EQ(Lint(),
              (std::vector<std::string>{"A:2: @Wait: the nameless value: 'soon' is not a number (decimal expected)",
                                        "A:3: @Wait: the nameless value: 'soon' is not a number (decimal expected)",
                                        "B:1: @Goto: script 'B' has no label 'Here'"}));
}

}  // namespace
}  // namespace engine
