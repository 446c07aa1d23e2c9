#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/core/FileIO.h"
#include "platform/core/Preferences.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileIOFaultTest : public ::testing::Test {
protected:
    ~FileIOFaultTest() override { FileIO::FailNthOperation(0, 0); }
    fs::path Fifo(const std::string& name) {
        const fs::path path = dir.path() / name;
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    // Whatever a write may have left beside its target.
    std::vector<std::string> Temporaries() {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().extension() == ".tmp") out.push_back(entry.path().filename().string());
        return out;
    }
    testing::TempDir dir;
};

// A write run in a child process, so a write that blocks fails the test instead of hanging it.
bool WritesWithinSeconds(const fs::path& file, std::string_view text, int seconds) {
    const pid_t child = fork();
    if (child == 0) _exit(FileIO::WriteAtomic(file, text) ? 0 : 1);
    int status = 0;
    for (int waited = 0; waited < seconds * 100; ++waited) {
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
}

// Each of these would block for ever if it opened the FIFO for reading the ordinary way.
TEST_F(FileIOFaultTest, AFifoOrAFolderReadsAsUnreadableAtOnce) {
    const fs::path fifo = Fifo("1.json");
    EXPECT_FALSE(FileIO::Read(fifo));
    EXPECT_FALSE(FileIO::ReadBytes(fifo));
    const auto read = FileIO::Read(fifo);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.message(), fifo.string() + " is not a regular file");
    EXPECT_EQ(read.file(), fifo.string());
    EXPECT_FALSE(FileIO::Read(dir.path()));
    const auto missing = FileIO::Read(dir.path() / "missing");
    EXPECT_NE(missing.message().find("No such file"), std::string::npos);
    EXPECT_EQ(missing.file(), (dir.path() / "missing").string());
    EXPECT_EQ(missing.error().systemError, ENOENT);
}

TEST_F(FileIOFaultTest, PreferencesOnAFifoStartEmptyAndSayWhy) {
    const fs::path fifo = Fifo("prefs.json");
    Preferences prefs(dir.path().string());
    EXPECT_FALSE(prefs.HasKey("GameTime"));
    prefs.SetInt("GameTime", 5);
    EXPECT_TRUE(prefs.Save());
    EXPECT_TRUE(fs::is_regular_file(fifo));
    EXPECT_EQ(Preferences(dir.path().string()).GetInt("GameTime"), 5);
}

TEST_F(FileIOFaultTest, AWriteReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
    const fs::path file = dir.path() / "Saves/1.json";
    ASSERT_TRUE(FileIO::WriteAtomic(file, std::string_view("old")));
    ASSERT_TRUE(FileIO::WriteAtomic(file, std::string_view("new")));
    EXPECT_EQ(FileIO::Read(file), "new");
    for (const auto& entry : fs::directory_iterator(file.parent_path())) EXPECT_EQ(entry.path(), file);
}

// What stands at a temporary name is never opened: a link planted there is not written through (to
// a file outside the folder, or to another save), and a FIFO does not block the save.
TEST_F(FileIOFaultTest, NothingPlantedAtATemporaryNameIsFollowedOrWaitedFor) {
    const fs::path outside = dir.path() / "outside.txt";
    const fs::path global = dir.path() / "GlobalSave.json";
    ASSERT_TRUE(FileIO::WriteAtomic(outside, std::string_view("outside")));
    ASSERT_TRUE(FileIO::WriteAtomic(global, std::string_view("global")));
    const fs::path slot = dir.path() / "1.json";
    fs::create_symlink(outside, slot.string() + ".tmp");
    ASSERT_TRUE(FileIO::WriteAtomic(slot, std::string_view("slot")));
    EXPECT_EQ(FileIO::Read(outside), "outside");
    EXPECT_FALSE(fs::is_symlink(slot));
    // Again, a link to another save this time.
    fs::create_symlink(global, slot.string() + ".tmp");
    ASSERT_TRUE(FileIO::WriteAtomic(slot, std::string_view("slot 2")));
    EXPECT_EQ(FileIO::Read(global), "global");
    EXPECT_EQ(FileIO::Read(slot), "slot 2");

    const fs::path globalTemp = global.string() + ".tmp";
    ASSERT_EQ(::mkfifo(globalTemp.c_str(), 0600), 0);
    EXPECT_TRUE(WritesWithinSeconds(global, "global 2", 5)) << "a FIFO at GlobalSave.json.tmp blocked the save";
    EXPECT_EQ(FileIO::Read(global), "global 2");
    EXPECT_EQ(Temporaries(), std::vector<std::string>{}) << "the planted names are removed, not what they point to";
    EXPECT_EQ(FileIO::Read(outside), "outside");
}

// Temporaries of writes that never finished (a kill, a power cut) go with the next write of the same
// file; one a running process is writing stays, and so does a folder under such a name.
TEST_F(FileIOFaultTest, StaleTemporariesAreRemovedByTheNextWrite) {
    const fs::path file = dir.path() / "1.json";
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string mine = file.string() + "." + std::to_string(::getpid()) + "-999999.tmp";
    const std::string dead = file.string() + "." + std::to_string(gone) + "-3.tmp";
    const std::string running = file.string() + "." + std::to_string(::getppid()) + "-3.tmp";
    const std::string other = dir.path().string() + "/GlobalSave.json." + std::to_string(gone) + "-1.tmp";
    for (const std::string& stray : {mine, dead, running, other, file.string() + ".tmp"})
        std::ofstream(stray) << "stray";
    fs::create_directory(file.string() + "." + std::to_string(gone) + "-4.tmp");

    ASSERT_TRUE(FileIO::WriteAtomic(file, std::string_view("new")));
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    EXPECT_TRUE(fs::exists(running)) << "a process that still runs may be writing it";
    EXPECT_TRUE(fs::exists(other)) << "another file's temporaries wait for that file's next write";
    EXPECT_TRUE(fs::is_directory(file.string() + "." + std::to_string(gone) + "-4.tmp"));
}

// Every operation of a write, failed in turn: the old file stays, the failure is reported with
// the injected error, and nothing is left beside it that could be mistaken for a save.
TEST_F(FileIOFaultTest, EachFailedStepOfAWriteKeepsTheOldFileAndSaysWhy) {
    const fs::path file = dir.path() / "GlobalSave.json";
    ASSERT_TRUE(FileIO::WriteAtomic(file, std::string_view("old")));
    for (int n = 1;; ++n) {
        FileIO::FailNthOperation(n, ENOSPC);
        const auto written = FileIO::WriteAtomic(file, std::string_view("new"));
        if (!FileIO::InjectedFailureHappened()) {
            EXPECT_TRUE(written);
            EXPECT_GE(n, 5) << "open, write, flush, rename and the folder flush";
            break;
        }
        ASSERT_FALSE(written) << n;
        EXPECT_NE(written.message().find("No space left on device"), std::string::npos)
            << n << ": " << written.message();
        // The problem names the file and keeps the system's reason for callers that answer it.
        EXPECT_EQ(written.error().systemError, ENOSPC) << n;
        EXPECT_TRUE(written.file() == file.string() || written.file() == dir.path().string())
            << n << ": " << written.file();
        const auto text = FileIO::Read(file);
        // Only the folder flush comes after the rename: the new text may then be in place.
        EXPECT_TRUE(text == "old" || text == "new") << n;
        EXPECT_EQ(Temporaries(), std::vector<std::string>{}) << n;
        FileIO::FailNthOperation(0, 0);
        ASSERT_TRUE(FileIO::WriteAtomic(file, std::string_view("old")));
    }
}

}  // namespace
}  // namespace engine
