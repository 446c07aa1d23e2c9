/*
 * Checks what a LogFile writes, echoes and counts while code logs through the static Log calls.
 * Those calls take no LogFile argument, so each test keeps one in scope and opens it before it
 * logs. What was written is judged from outside: the file is read back as text, stderr is captured
 * around the run, and the counters and closing line are asked for while the LogFile still exists.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "frontend/common/LogFile.h"
#include "support/TempDir.h"

namespace veyra::frontend {
namespace {

using engine::Log;

// Reads through the stream's buffer, so line ends and spaces arrive as they are in the file. A
// path that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogFileTest, EveryLineGoesToTheFileAndOnlyWhatTheRunAsksForToStderr) {
    struct Case {
        LogEcho echo;
        std::vector<std::string> onStderr;
        std::vector<std::string> notOnStderr;
    };
    const std::vector<Case> cases = {
        {LogEcho::Nothing, {}, {"story line", "odd save", "broken save"}},
        {LogEcho::Errors, {"broken save"}, {"story line", "odd save"}},
        {LogEcho::Everything, {"story line", "odd save", "broken save"}, {}},
    };
    for (const auto& c : cases) {
        const engine::testing::TempDir dir;
        const auto path = dir.path() / "veyra.log";
        std::string error;
        ::testing::internal::CaptureStderr();
        {
            // The inner block ends the LogFile's life before the capture is taken and the file is
            // read, so both checks see the finished output. The fixed clock gives the same time on
            // each run.
            LogFile log([] { return 1.5; }, c.echo);
            ASSERT_TRUE(log.Open(path.string(), error)) << error;
            Log::Info("story line");
            Log::Warning("odd save");
            Log::Error("broken save");
            EXPECT_EQ(log.warnings(), 1);
            EXPECT_EQ(log.errors(), 1);
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string file = ReadAll(path);
        // The level takes five characters and then a space: INFO and WARN are followed by two
        // spaces, ERROR by one. All three lines must be in the file whatever the echo setting is.
        for (const char* line : {"INFO  story line", "WARN  odd save", "ERROR broken save"})
            EXPECT_NE(file.find(line), std::string::npos) << line;
        for (const auto& text : c.onStderr) EXPECT_NE(err.find(text), std::string::npos) << text;
        for (const auto& text : c.notOnStderr) EXPECT_EQ(err.find(text), std::string::npos) << text;
    }
}

TEST(LogFileTest, OnlyARegularFileIsOpenedAndNothingWaitsForAReader) {
    const engine::testing::TempDir dir;
    // The FIFO has no reader, and a plain blocking open for writing would wait for one for ever. A
    // failure here would therefore show as a hanging test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    std::filesystem::create_directories(dir / "folder");
    for (const char* name : {"fifo", "folder"}) {
        LogFile log([] { return 0.0; }, LogEcho::Nothing);
        std::string error;
        EXPECT_FALSE(log.Open((dir / name).string(), error)) << name;
        EXPECT_NE(error.find("cannot open log file " + (dir / name).string()), std::string::npos) << error;
    }
    // The unnamed stream is closed at the end of this statement, so the old text is on disk before
    // the log opens the same path.
    std::ofstream(dir / "old.log") << "an older run\n";
    {
        LogFile log([] { return 0.0; }, LogEcho::Nothing);
        std::string error;
        ASSERT_TRUE(log.Open((dir / "old.log").string(), error)) << error;
        Log::Info("this run");
    }
    EXPECT_EQ(ReadAll(dir / "old.log").find("an older run"), std::string::npos) << "a log starts empty";
    EXPECT_NE(ReadAll(dir / "old.log").find("this run"), std::string::npos);
}

TEST(LogFileTest, TheClosingLineCountsAndNamesTheFile) {
    const engine::testing::TempDir dir;
    const auto path = (dir.path() / "veyra.log").string();
    const std::vector<std::pair<std::pair<int, int>, std::string>> cases = {
        {{0, 0}, "veyra: logged no warnings and no errors; the whole log is in " + path},
        {{1, 0}, "veyra: logged 1 warning and no errors; the whole log is in " + path},
        {{2, 3}, "veyra: logged 2 warnings and 3 errors; the whole log is in " + path},
    };
    for (const auto& [counts, expected] : cases) {
        // Each case has its own LogFile on the same path, and its counts start at zero. If they
        // carried over, the third case would say 3 warnings instead of 2. The clock may be null.
        LogFile log(nullptr, LogEcho::Nothing);
        std::string error;
        ASSERT_TRUE(log.Open(path, error));
        for (int i = 0; i < counts.first; ++i) Log::Warning("w");
        for (int i = 0; i < counts.second; ++i) Log::Error("e");
        EXPECT_EQ(log.Summary(), expected);
    }
}

}  // namespace
}  // namespace veyra::frontend
