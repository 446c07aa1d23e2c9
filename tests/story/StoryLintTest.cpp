/*
 * Writes small story projects into a temporary folder, lints them with the game's commands
 * registered and compares the problems reported. Both tests need a game.json naming the start
 * script and a registry filled after RegisterGame. Problems are compared as text beginning with
 * script name and line number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/GameBoot.h"
#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/lint/ScriptLinter.h"
#include "platform/script/player/ScriptPlayer.h"
#include "support/TempDir.h"

namespace veyra::testing {
namespace {

// The linter knows the story's commands: a wrong value, a missing required parameter, a subtitle
// that is none of the set and a movie without a file are each reported with their line.
TEST(StoryLintTest, BadStoryLinesAreReportedWithTheirLines) {
    const engine::testing::TempDir content;
    std::filesystem::create_directories(content / "scripts");
    // The unnamed stream closes at the end of its statement, so the file is complete on disk
    // before the linter reads it.
    std::ofstream(content / "game.json") << R"({"title": "Lint", "scripts": {"startGameScript": "Story"}})";
    std::ofstream(content / "scripts" / "Story.txt") << "@flashInOut inTime:0.5 outTime:0.3\n"
                                                        "@flashInOut inTime:fast\n"
                                                        "@startPoint Text:\"Call\"\n"
                                                        "@customSubtitle subtitle:fakeed\n"
                                                        "@CustomChoice \"Door\" pos:1,2,3\n"
                                                        "@customPlayMovie Nowhere\n"
                                                        "@rgbShiftIn value:1.5\n"
                                                        "@CustomChoice \"Door\" button:Panels/NoSuchButton\n";
    RegisterGame();
    engine::CommandRegistry commands;
    engine::ScriptPlayer::RegisterAllCommands(commands);
    std::vector<std::string> problems;
    for (const auto& d : engine::ScriptLinter::Lint(content.path().string(), commands))
        problems.push_back(d.ToString());
    for (const char* line : {"Story:2:", "Story:3:", "Story:4:", "Story:5:", "Story:6:", "Story:7:", "Story:8:"})
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.rfind(line, 0) == 0;
        })) << line;
    // A linter that complained about every line would pass the loop above but fail here.
    EXPECT_FALSE(std::any_of(problems.begin(), problems.end(),
                             [](const std::string& p) { return p.rfind("Story:1:", 0) == 0; }));
}

// The concert plays for every voice language from its Chinese and Japanese versions (the others
// fall back to them), so a story that names it needs both.
TEST(StoryLintTest, TheConcertNeedsTheVersionsEveryVoiceLanguageFallsBackTo) {
    const engine::testing::TempDir content;
    std::filesystem::create_directories(content / "scripts");
    std::filesystem::create_directories(content / "movies");
    std::ofstream(content / "game.json") << R"({"title": "Lint", "scripts": {"startGameScript": "Story"}})";
    std::ofstream(content / "movies" / "VocalConcert_CN.json") << R"({"seconds": 1})";
    std::ofstream(content / "scripts" / "Story.txt") << "@customPlayMovie VocalConcert\n";
    RegisterGame();
    engine::CommandRegistry commands;
    engine::ScriptPlayer::RegisterAllCommands(commands);
    // Each call reads the folder afresh, so the movie added further down counts in the second run.
    const auto lint = [&] {
        std::vector<std::string> problems;
        for (const auto& d : engine::ScriptLinter::Lint(content.path().string(), commands))
            problems.push_back(d.ToString());
        return problems;
    };
    // Comparing the whole list proves this is the only problem: VocalConcert itself has no file
    // either, yet is not reported, and the Chinese version is found.
    EXPECT_EQ(lint(), std::vector<std::string>{
                          "Story:1: @customPlayMovie: there is no resource 'VocalConcert_JA' under movies/"});
    std::ofstream(content / "movies" / "VocalConcert_JA.json") << R"({"seconds": 1})";
    EXPECT_TRUE(lint().empty());
}

}  // namespace
}  // namespace veyra::testing
