#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "frontend/common/ContentLint.h"
#include "support/TempDir.h"

namespace veyra::frontend {
namespace {

namespace fs = std::filesystem;

std::string DemoContent() {
    const char* source = std::getenv("VEYRA_SOURCE_DIR");
    return (fs::path(source ? source : ".") / "content").string();
}

TEST(ContentLintTest, TheDemoContentIsClean) {
    const auto report = LintContent(DemoContent());
    EXPECT_EQ(report.exitCode, 0);
    for (const auto& problem : report.problems) ADD_FAILURE() << problem;
}

TEST(ContentLintTest, ScriptAndSceneProblemsAreEachOneLine) {
    engine::testing::TempDir dir;
    fs::create_directories(dir / "scripts");
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "game.json") << R"({"title": "Broken"})";
    std::ofstream(dir / "scripts" / "Story.txt") << "Kai: Hello.\n@Wiat 2\n@Goto .Nowhere\n@Wait 1\n";
    std::ofstream(dir / "scenes" / "Menu.json") << R"({"objects": [{"name": "Menu", "components": [{"type": "NoSuchWidget"}]}]})";

    const auto report = LintContent(dir.path().string());
    EXPECT_EQ(report.exitCode, 1);
    ASSERT_EQ(report.problems.size(), 3u) << ::testing::PrintToString(report.problems);
    EXPECT_EQ(report.problems[0], "Story:2: unknown command 'Wiat'");
    EXPECT_EQ(report.problems[1], "Story:3: @Goto: script 'Story' has no label 'Nowhere'");
    EXPECT_TRUE(report.problems[2].starts_with("scenes/Menu.json: /objects/0/components/0")) << report.problems[2];
}

TEST(ContentLintTest, GameJsonIsReadAsTheGameReadsIt) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"title": "T", "audio": {"musicVolume": 1e999}})", "game.json: not valid JSON: number overflow parsing '1e999'"},
        {std::string(100000, '[') + std::string(100000, ']'), "game.json: not valid JSON: nested more than 512 levels deep"},
        {"{\"title\": ", "game.json: not valid JSON: parse error at line 1, column 11"},
        {"[]", "game.json: the top level must be an object"},
    };
    for (const auto& [text, message] : cases) {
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
    const auto report = LintContent((dir / "absent").string());
    EXPECT_EQ(report.exitCode, 2);
    EXPECT_NE(report.error.find("does not exist"), std::string::npos) << report.error;
    EXPECT_TRUE(report.problems.empty());
}

}  // namespace
}  // namespace veyra::frontend
