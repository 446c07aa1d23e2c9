/*
 * Calls RunHeadless in-process on a small game in a temporary folder and judges each run by its
 * status, its log and the files it leaves. Status 0 is a run that ended normally, 2 one refused
 * because its content, script or output path cannot be used, 3 a failed script step and 130 a stop
 * by signal. The options are shared by the runs of one test, so a path set for one run still holds
 * for the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
        // An ofstream does not create folders, so these must exist before Write is called.
        fs::create_directories(dir / "content" / "scripts");
        Write("content/game.json",
              R"({"title": "Test", "scripts": {"titleScript": "Start", "startGameScript": "Start"}})");
        Write("content/scripts/Start.txt", "Hello there.\n");
        options.contentPath = (dir / "content").string();
        // Neither "data" nor "nested" exists yet, so a run has to create more than one level.
        options.dataPath = (dir / "data" / "nested").string();
        options.logPath = (dir / "run.log").string();
    }

    // Replaces the file if it exists. A failed open goes unreported, so the parent folder must
    // already be there.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(dir / relative) << text; }

    // The placeholder makes a failed search print something readable when the log was not written.
    std::string Log() { return engine::FileIO::Read(options.logPath).value_or("<no log>"); }

    // Leaves inputPath set, so a later RunHeadless in the same test would play this script again.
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
    // 1 second of game time at 60 frames a second gives exactly 60 frames.
    EXPECT_NE(Log().find("stopped after 60 frames"), std::string::npos) << Log();
}

TEST_F(HeadlessRunnerTest, ContentThatCannotBeUsedIsStatusTwo) {
    options.maxSeconds = 0;
    options.contentPath = (dir / "nothing").string();
    EXPECT_EQ(RunHeadless(options), 2);
    options.contentPath = (dir / "content").string();
    // The folder is now valid but its game.json does not parse, which must give the same status as
    // a folder that does not exist.
    Write("content/game.json", "{ not json");
    EXPECT_EQ(RunHeadless(options), 2);
}

TEST_F(HeadlessRunnerTest, AMalformedInputScriptStopsTheRunBeforeAnythingHappens) {
    // The first line is valid and the second misspells its command. The script is parsed as a
    // whole before the run, so "wait 1" is not played either.
    EXPECT_EQ(RunInput("wait 1\nwiat 2\n"), 2);
    EXPECT_FALSE(fs::exists(options.dataPath)) << "nothing ran, not even the data folder";
    EXPECT_FALSE(fs::exists(options.logPath));
}

TEST_F(HeadlessRunnerTest, TheInputScriptDecidesTheStatus) {
    EXPECT_EQ(RunInput("wait 0.5\nexpect \"Script engine initialised\"\n"), 0);
    // quit ends the run before the expect is reached, so text that was not logged does no harm.
    EXPECT_EQ(RunInput("wait 0.5\nquit\nexpect \"never\"\n"), 0);
    EXPECT_EQ(RunInput("expect \"never logged\"\n"), 3);
    EXPECT_NE(Log().find("in.txt:1: expect \"never logged\": no log line so far contains \"never logged\""),
              std::string::npos)
        << Log();
}

TEST_F(HeadlessRunnerTest, SameSeedSameRun) {
    // Two first launches: the second gets a data folder of its own, since a launch remembers things.
    options.maxSeconds = 0.5;
    ASSERT_EQ(RunHeadless(options), 0);
    // Must be read before the second run, which writes to the same log path.
    std::string first = Log();
    const std::string firstData = options.dataPath;
    options.dataPath = (dir / "second-data").string();
    ASSERT_EQ(RunHeadless(options), 0);
    std::string second = Log();
    // The two runs differ in their data folder, and the log mentions it. Both paths become DATA so
    // that the rest can be compared exactly.
    const auto dropDataFolder = [](std::string& log, const std::string& folder) {
        for (auto at = log.find(folder); at != std::string::npos; at = log.find(folder))
            log.replace(at, folder.size(), "DATA");
    };
    dropDataFolder(first, firstData);
    dropDataFolder(second, options.dataPath);
    EXPECT_EQ(second, first);
}

TEST_F(HeadlessRunnerTest, OutputFilesThatWouldReplaceTheGamesOwnOrBlockAreStatusTwo) {
    fs::create_directories(fs::path(options.dataPath) / "Saves");
    const fs::path slot = fs::path(options.dataPath) / "Saves" / "1.json";
    // A save slot with known content, used to prove that a refused run leaves it as it was.
    Write("data/nested/Saves/1.json", "{\"slot\": 1}");
    // Opening a FIFO for writing normally blocks until somebody reads it, so the runner has to
    // refuse it without getting stuck in the open.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    struct Case {
        std::string log;
        std::string script;
        std::string message;
    };
    // The first five cases give a bad log path and the last two a bad screenshot path, which is
    // reported with its script line. All must be refused up front with status 2.
    for (const Case& c : {
             Case{slot.string(), "wait 0.1\n", "--log: '" + slot.string() + "' is one of the game's save files"},
             Case{(dir / "content" / "game.json").string(), "wait 0.1\n", "is one of the game's content files"},
             Case{(dir / "fifo").string(), "wait 0.1\n", "is a FIFO"},
             Case{"/dev/null", "wait 0.1\n", "is a device"},
             Case{(dir / "no" / "such" / "run.log").string(), "wait 0.1\n",
                  "the folder '" + (dir / "no" / "such").string() + "' does not exist"},
             Case{(dir / "run.log").string(), "wait 0.1\nscreenshot " + slot.string() + "\n",
                  "in.txt:2: screenshot " + slot.string() + ": '"},
             Case{(dir / "run.log").string(), "screenshot /dev/null\n",
                  "in.txt:1: screenshot /dev/null: '/dev/null' is a device"},
         }) {
        options.logPath = c.log;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunInput(c.script), 2) << c.message;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // Checked after every case, as two of them name this very file as output.
        EXPECT_EQ(engine::FileIO::Read(slot), "{\"slot\": 1}");
    }
    // The log's absent folder must be reported, not created.
    EXPECT_FALSE(fs::exists(dir / "no"));
    // Shows that the device was not replaced by an ordinary file.
    EXPECT_TRUE(fs::exists("/dev/null") && !fs::is_regular_file("/dev/null"));
}

TEST_F(HeadlessRunnerTest, PipedPlayWaitingForTheNextLineStopsOnASignal) {
    // Standard input a pipe whose writer never writes nor closes: the player is thinking.
    int pipeEnds[2];
    // This process keeps the write end open, so a read from the pipe waits instead of reporting
    // end of file.
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Kept so that the test process gets its real standard input back afterwards.
    const int savedStdin = ::dup(STDIN_FILENO);
    ASSERT_GE(::dup2(pipeEnds[0], STDIN_FILENO), 0);
    // The three signals share one status. 130 is the shell's 128 + 2 for SIGINT, expected here for
    // SIGTERM and SIGHUP as well.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        std::thread stopper([signal] {
            // The delay lets RunHeadless reach its wait with its handlers in place; raised
            // earlier, the signal's default action would end the test process. std::raise signals
            // the calling thread, so the handler runs on this thread and not on the one waiting
            // for input.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            (void)std::raise(signal);
        });
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(RunHeadless(options), 130) << signal;
        (void)::testing::internal::GetCapturedStdout();
        // A thread must be joined before it is destroyed, or the program terminates.
        stopper.join();
    }
    ::dup2(savedStdin, STDIN_FILENO);
    for (const int fd : {savedStdin, pipeEnds[0], pipeEnds[1]}) ::close(fd);
    EXPECT_NE(Log().find("stopped after"), std::string::npos) << Log();
}

TEST_F(HeadlessRunnerTest, AUsualLogThatCannotBeOpenedSendsTheLogToStderrAndThePlayGoesOn) {
    // Something in the way of veyra.log (a FIFO nobody reads, a folder): as a read-only data folder,
    // the log cannot be written; the game is still worth playing.
    for (const bool fifo : {true, false}) {
        // A fresh folder for each turn, since the FIFO and the folder use the same name.
        const engine::testing::TempDir data;
        if (fifo)
            ASSERT_EQ(::mkfifo((data / "veyra.log").c_str(), 0644), 0);
        else
            fs::create_directories(data / "veyra.log");
        options.dataPath = data.path().string();
        // With no log path given, the log belongs in veyra.log in the data folder. Failing to open
        // that one is tolerated, while an unusable path named in logPath gives status 2.
        options.logPath.clear();
        options.maxSeconds = 0.5;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunHeadless(options), 0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The text stops after "is a " so that it fits both the FIFO and the folder.
        EXPECT_NE(err.find("veyra: '" + (data / "veyra.log").string() + "' is a "), std::string::npos) << err;
        EXPECT_NE(err.find("; the log goes to stderr"), std::string::npos) << err;
        EXPECT_NE(err.find("INFO  Script engine initialised"), std::string::npos) << err;
    }
}

// `--log -`: the log is the process's standard output (the browser page reads it as its console);
// no file is made, and the lines are as a log file has them.
TEST_F(HeadlessRunnerTest, ALogOnStandardOutputHasTheLinesAFileWouldHave) {
    options.logPath = "-";
    options.maxSeconds = 0.5;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunHeadless(options), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("] INFO  Script engine initialised"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(fs::path(options.dataPath) / "veyra.log"));
    // The dash must not be taken for a file name in the working directory either.
    EXPECT_FALSE(fs::exists("-"));
}

}  // namespace
}  // namespace veyra::frontend
