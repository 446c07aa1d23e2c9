/*
 * Runs RunHeadless from start to finish on a small throwaway content folder and checks the status
 * it returns, the log it writes and the data folder it creates. The fixture fills in options with
 * paths inside one temporary folder, and each test changes what it needs before calling
 * RunHeadless, directly or through RunInput. Status 0 stands for a run that ended well, 2 for
 * content or a script that could not be used, and 3 for a script whose expectation failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontend/common/CommandLine.h"
#include "frontend/headless/HeadlessRunner.h"
#include "platform/core/FileIO.h"
#include "support/TempDir.h"

namespace veyra::frontend {
namespace {

namespace fs = std::filesystem;

// A content folder the engine can boot on, with a one-line start script when asked.
class HeadlessRunnerTest : public ::testing::Test {
protected:
    HeadlessRunnerTest() {
        fs::create_directories(dir / "content" / "scripts");
        Write("content/game.json", R"({"title": "Test", "scripts": {"titleScript": "Start", "startGameScript": "Start"}})");
        Write("content/scripts/Start.txt", "Hello there.\n");
        options.contentPath = (dir / "content").string();
        // Two levels that do not exist yet, so a run has to create the parent folder as well.
        options.dataPath = (dir / "data" / "nested").string();
        options.logPath = (dir / "run.log").string();
    }

    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a run reads it. An existing file is replaced, which is how a test breaks game.json.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(dir / relative) << text; }

    std::string Log() { return engine::FileIO::ReadText(options.logPath).value_or("<no log>"); }

    int RunInput(const std::string& script) {
        Write("in.txt", script);
        options.inputPath = (dir / "in.txt").string();
        return RunHeadless(options);
    }

    engine::testing::TempDir dir;
    Options options;
};

TEST_F(HeadlessRunnerTest, RunsForTheGivenTimeCreatingTheDataFolderAndLog) {
    options.maxSeconds = 1.0;
    EXPECT_EQ(RunHeadless(options), 0);
    EXPECT_TRUE(fs::is_directory(options.dataPath));
    EXPECT_NE(Log().find("Script engine initialised"), std::string::npos) << Log();
    // One second gives 60 frames, so each frame is 1/60 s of game time.
    EXPECT_NE(Log().find("stopped after 60 frames"), std::string::npos) << Log();
}

TEST_F(HeadlessRunnerTest, ContentThatCannotBeUsedIsStatusTwo) {
    options.maxSeconds = 0;
    options.contentPath = (dir / "nothing").string();
    EXPECT_EQ(RunHeadless(options), 2);
    // The good folder is put back first, so that the broken JSON is the sole reason for the second
    // failure.
    options.contentPath = (dir / "content").string();
    Write("content/game.json", "{ not json");
    EXPECT_EQ(RunHeadless(options), 2);
}

TEST_F(HeadlessRunnerTest, AMalformedInputScriptStopsTheRunBeforeAnythingHappens) {
    EXPECT_EQ(RunInput("wait 1\nwiat 2\n"), 2);
    EXPECT_FALSE(fs::exists(options.dataPath)) << "nothing ran, not even the data folder";
    EXPECT_FALSE(fs::exists(options.logPath));
}

TEST_F(HeadlessRunnerTest, TheInputScriptDecidesTheStatus) {
    EXPECT_EQ(RunInput("wait 0.5\nexpect \"Script engine initialised\"\n"), 0);
    // The quit comes before an expect that would fail, so the status stays 0.
    EXPECT_EQ(RunInput("wait 0.5\nquit\nexpect \"never\"\n"), 0);
    EXPECT_EQ(RunInput("expect \"never logged\"\n"), 3);
    EXPECT_NE(Log().find("in.txt:1: expect \"never logged\": no log line so far contains \"never logged\""), std::string::npos)
        << Log();
}

TEST_F(HeadlessRunnerTest, SameSeedSameRun) {
    // Two first launches: the second gets a data folder of its own, since a launch remembers things.
    options.maxSeconds = 0.5;
    ASSERT_EQ(RunHeadless(options), 0);
    // Copied now because the second run logs to the same path.
    std::string first = Log();
    const std::string firstData = options.dataPath;
    options.dataPath = (dir / "second-data").string();
    ASSERT_EQ(RunHeadless(options), 0);
    std::string second = Log();
    const auto dropDataFolder = [](std::string& log, const std::string& folder) {
        // The folder names differ between the runs and would make equal logs look different. Each
        // search starts again from the front and ends once the name is gone.
        for (auto at = log.find(folder); at != std::string::npos; at = log.find(folder)) log.replace(at, folder.size(), "DATA");
    };
    dropDataFolder(first, firstData);
    dropDataFolder(second, options.dataPath);
    EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace veyra::frontend
