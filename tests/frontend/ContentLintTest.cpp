/*
 * Small content folders are written to a temporary directory and given to LintContent, whose
 * report is then compared in full. Exit code 0 means no problems, 1 means problems were listed,
 * and 2 means the folder could not be checked at all, with the reason in error instead of
 * problems. The expected texts include file, line or JSON path, so changing the wording or order
 * of a message means changing it here too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "frontend/common/ContentLint.h"
#include "support/TempDir.h"

namespace veyra::frontend {
namespace {

namespace fs = std::filesystem;

// Without the environment variable the path is relative to the working directory, so the test must
// then be started from the source root.
std::string DemoContent() {
    const char* source = std::getenv("VEYRA_SOURCE_DIR");
    return (fs::path(source ? source : ".") / "content").string();
}

TEST(ContentLintTest, TheDemoContentIsClean) {
    const auto report = LintContent(DemoContent());
    EXPECT_EQ(report.exitCode, 0);
    // Adds one failure per problem, so a single run shows them all.
    for (const auto& problem : report.problems) ADD_FAILURE() << problem;
}

TEST(ContentLintTest, ScriptAndSceneProblemsAreEachOneLine) {
    engine::testing::TempDir dir;
    fs::create_directories(dir / "scripts");
    fs::create_directories(dir / "scenes");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before LintContent reads them.
    std::ofstream(dir / "game.json") << R"({"title": "Broken"})";
    std::ofstream(dir / "scripts" / "Story.txt") << "Kai: Hello.\n@Wiat 2\n@Goto .Nowhere\n@Wait 1\n";
    std::ofstream(dir / "scenes" / "Menu.json")
        << R"({"objects": [{"name": "Menu", "components": [{"type": "NoSuchWidget"}]}]})";

    const auto report = LintContent(dir.path().string());
    EXPECT_EQ(report.exitCode, 1);
    // Stops the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(report.problems.size(), 3u) << ::testing::PrintToString(report.problems);
    EXPECT_EQ(report.problems[0], "Story:2: unknown command 'Wiat'");
    EXPECT_EQ(report.problems[1], "Story:3: @Goto: script 'Story' has no label 'Nowhere'");
    EXPECT_TRUE(report.problems[2].starts_with("scenes/Menu.json: /objects/0/components/0")) << report.problems[2];
}

// The words a player reads must follow the language: a label written into a scene, a managed text
// missing in one language, or a record left untranslated is each one problem, found where it is.
TEST(ContentLintTest, AVisibleTextWithoutAManagedTextIsReported) {
    engine::testing::TempDir dir;
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "text" / "en");
    fs::create_directories(dir / "text" / "ja");
    std::ofstream(dir / "game.json") << R"({"title": "Words"})";
    std::ofstream(dir / "text" / "en" / "UI.txt") << "Start: Start\nQuit: Quit\nHelp: Help\n";
    // Quit is left out here but present in English, which sets up two of the three problems.
    std::ofstream(dir / "text" / "ja" / "UI.txt") << "Start: はじめる\nHelp: ヘルプ\n";
    // Only Title and Quit should be reported. Start has a provider and both translations, Arrow
    // has no letters to translate, and Filled is empty. Help has no provider of its own, but
    // HelpText names it as its target, and that counts.
    std::ofstream(dir / "scenes" / "Menu.json") << R"({"objects": [{"name": "Menu", "children": [
        {"name": "Start", "components": [{"type": "Text", "text": "Start"}, {"type": "ManagedTextProvider", "category": "UI", "key": "Start"}]},
        {"name": "Quit", "components": [{"type": "Text", "text": "Quit"}, {"type": "ManagedTextProvider", "category": "UI", "key": "Quit"}]},
        {"name": "Title", "components": [{"type": "Text", "text": "日本語"}]},
        {"name": "Arrow", "components": [{"type": "Text", "text": "< 1/2 >"}]},
        {"name": "Filled", "components": [{"type": "Text", "text": ""}]},
        {"name": "Help", "components": [{"type": "Text", "text": "Help"}]},
        {"name": "HelpText", "components": [{"type": "ManagedTextProvider", "category": "UI", "key": "Help", "target": "Menu/Help"}]}
    ]}]})";

    const auto report = LintContent(dir.path().string());
    EXPECT_EQ(report.exitCode, 1);
    ASSERT_EQ(report.problems.size(), 3u) << ::testing::PrintToString(report.problems);
    // Title comes before Quit in the report although it stands later in the scene, so the order is
    // not simply that of the objects.
    EXPECT_EQ(report.problems[0],
              "scenes/Menu.json: /objects/0/children/2/components/0/text: '日本語' on Menu/Title is shown in every "
              "language as "
              "written: give it a ManagedTextProvider (or leave it empty when the game fills it)");
    EXPECT_EQ(report.problems[1],
              "scenes/Menu.json: /objects/0/children/1/components/1: no managed text 'Quit' in text/ja/UI.txt");
    // The one missing line is reported twice on purpose: above at the scene object that uses it,
    // and here at the text file that lacks it.
    EXPECT_EQ(report.problems[2], "text/ja/UI.txt: Quit: no translation of 'Quit' (text/en/UI.txt)");
}

TEST(ContentLintTest, GameJsonIsReadAsTheGameReadsIt) {
    // In turn: a number too large for a double, brackets nested 100000 deep where 512 is the
    // limit, text that ends after 10 characters and so fails at column 11, and valid JSON whose
    // top level is an array.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"title": "T", "audio": {"musicVolume": 1e999}})",
         "game.json: not valid JSON: number overflow parsing '1e999'"},
        {std::string(100000, '[') + std::string(100000, ']'),
         "game.json: not valid JSON: nested more than 512 levels deep"},
        {"{\"title\": ", "game.json: not valid JSON: parse error at line 1, column 11"},
        {"[]", "game.json: the top level must be an object"},
    };
    for (const auto& [text, message] : cases) {
        // A new directory for each case, so no file from the one before can affect the count.
        engine::testing::TempDir dir;
        std::ofstream(dir / "game.json") << text;
        const auto report = LintContent(dir.path().string());
        EXPECT_EQ(report.exitCode, 1) << message;
        ASSERT_EQ(report.problems.size(), 1u) << ::testing::PrintToString(report.problems);
        EXPECT_NE(report.problems[0].find(message), std::string::npos) << report.problems[0];
    }
}

TEST(ContentLintTest, AMissingContentFolderCannotBeChecked) {
    engine::testing::TempDir dir;
    // The parent exists but "absent" is never created, so it is the content folder itself that is
    // missing.
    const auto report = LintContent((dir / "absent").string());
    EXPECT_EQ(report.exitCode, 2);
    EXPECT_NE(report.error.find("does not exist"), std::string::npos) << report.error;
    EXPECT_TRUE(report.problems.empty());
}

}  // namespace
}  // namespace veyra::frontend

namespace veyra::frontend {
namespace {

// What the game refuses at start (or could not start with), lint reports as a problem of game.json.
TEST(ContentLintTest, AScriptsSettingTheGameCannotUseIsAProblem) {
    const struct {
        const char* json;
        const char* problem;
    } cases[] = {
        {R"({"scripts": "Story"})", "game.json: /scripts must be an object"},
        {R"({"scripts": {"startGameScript": ""}})", "game.json: /scripts/startGameScript is empty"},
        {R"({"scripts": {"titleScript": "Story", "startGameScript": "Prologue"}})",
         "game.json: /scripts/startGameScript names the script 'Prologue', which is not in scripts/"},
    };
    for (const auto& c : cases) {
        engine::testing::TempDir dir;
        fs::create_directories(dir / "scripts");
        std::ofstream(dir / "game.json") << c.json;
        // Story exists in every case, so in the last one titleScript resolves and Prologue is the
        // only name left to report.
        std::ofstream(dir / "scripts" / "Story.txt") << "Kai: Hello.\n";
        const auto report = LintContent(dir.path().string());
        EXPECT_EQ(report.exitCode, 1) << c.json;
        // Exactly one problem each: an empty startGameScript, for example, must not be reported a
        // second time as a script that is not found.
        ASSERT_EQ(report.problems.size(), 1u) << c.json << ::testing::PrintToString(report.problems);
        EXPECT_NE(report.problems[0].find(c.problem), std::string::npos) << report.problems[0];
    }
}

}  // namespace
}  // namespace veyra::frontend
