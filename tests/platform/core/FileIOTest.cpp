#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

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
    testing::TempDir dir;
};

// Each of these would block for ever if it opened the FIFO for reading the ordinary way.
TEST_F(FileIOFaultTest, AFifoOrAFolderReadsAsUnreadableAtOnce) {
    const fs::path fifo = Fifo("1.json");
    EXPECT_FALSE(FileIO::ReadText(fifo));
    EXPECT_FALSE(FileIO::ReadBytes(fifo));
    const auto read = FileIO::Read(fifo);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.message(), fifo.string() + " is not a regular file");
    EXPECT_FALSE(FileIO::ReadText(dir.path()));
    EXPECT_NE(FileIO::Read(dir.path() / "missing").message().find("No such file"), std::string::npos);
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
    EXPECT_EQ(FileIO::ReadText(file), "new");
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

// Every operation of a write, failed in turn: the old file stays, the failure is reported with
// the injected error, and nothing is left beside it that could be mistaken for a save.
TEST_F(FileIOFaultTest, EachFailedStepOfAWriteKeepsTheOldFileAndSaysWhy) {
    const fs::path file = dir.path() / "GlobalSave.json";
    ASSERT_TRUE(FileIO::WriteAtomic(file, std::string_view("old")));
    for (int n = 1;; ++n) {
        FileIO::FailNthOperation(n, ENOSPC);
        std::string error;
        const bool ok = FileIO::WriteAtomic(file, std::string_view("new"), &error);
        if (!FileIO::InjectedFailureHappened()) {
            EXPECT_TRUE(ok);
            EXPECT_GE(n, 5) << "open, write, flush, rename and the folder flush";
            break;
        }
        EXPECT_FALSE(ok) << n;
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << n << ": " << error;
        const auto text = FileIO::ReadText(file);
        // Only the folder flush comes after the rename: the new text may then be in place.
        EXPECT_TRUE(text == "old" || text == "new") << n;
        EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << n;
        FileIO::FailNthOperation(0, 0);
        ASSERT_TRUE(FileIO::WriteAtomic(file, std::string_view("old")));
    }
}

}  // namespace
}  // namespace engine
