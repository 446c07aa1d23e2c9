/*
 * Checks which paths PrepareOutputTarget lets the program write to. It answers with an empty
 * string for a good target, making missing folders where that is allowed, and otherwise with a
 * reason that names the target. The fixture lays out a content folder, a data folder with saves,
 * and an unrelated folder holding the awkward cases: a FIFO, a link to a save and a link to
 * nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "frontend/common/OutputTarget.h"
#include "platform/core/FileIO.h"
#include "support/TempDir.h"

namespace veyra::frontend {
namespace {

namespace fs = std::filesystem;

class OutputTargetTest : public ::testing::Test {
protected:
    OutputTargetTest() {
        fs::create_directories(dir / "content" / "scripts");
        fs::create_directories(dir / "data" / "Saves");
        fs::create_directories(dir / "data" / "cloud");
        fs::create_directories(dir / "elsewhere");
        // These files go in after their folders are made and before the links below, one of which
        // points at 1.json.
        for (const char* file : {"content/game.json", "content/scripts/Start.txt", "data/Saves/1.json",
                                 "data/prefs.json", "elsewhere/old.log"})
            EXPECT_TRUE(engine::FileIO::WriteAtomic(dir / file, std::string("{}")));
        EXPECT_EQ(::mkfifo((dir / "elsewhere" / "fifo").c_str(), 0644), 0);
        fs::create_symlink(dir / "data" / "Saves" / "1.json", dir / "elsewhere" / "link.log");
        // Nothing creates the file this link points to. A write that followed the link would make
        // it, under a name the user never gave.
        fs::create_symlink(dir / "elsewhere" / "made-by-the-write.json", dir / "elsewhere" / "dangling.log");
        // Only the data folder may get new folders here, so a missing folder anywhere else is a
        // reason to refuse.
        places = {.content = dir / "content", .data = dir / "data", .foldersMayBeMadeIn = {dir / "data"}};
    }
    engine::testing::TempDir dir;
    OutputPlaces places;
};

TEST_F(OutputTargetTest, RefusesWhatIsNotAPlainFileAndTheGamesOwnFiles) {
    struct Case {
        fs::path target;
        const char* reason;
    };
    // New.txt, run.log and Save_0 do not exist, so these are refused for the place they would be
    // written to. The path through x/.. must come out as data/Saves/1.json although there is no
    // folder x, and link.log is judged by the save it leads to. old.log/run.log fails because its
    // parent is a file.
    for (const Case& c : {
             Case{"/dev/null", "is a device"},
             Case{dir / "elsewhere" / "fifo", "is a FIFO"},
             Case{dir / "elsewhere", "is a folder"},
             Case{dir / "content" / "game.json", "one of the game's content files"},
             Case{dir / "content" / "scripts" / "New.txt", "one of the game's content files"},
             Case{dir / "data" / "Saves" / "1.json", "one of the game's save files"},
             Case{dir / "data" / "Saves" / "run.log", "one of the game's save files"},
             Case{dir / "data" / "cloud" / "Save_0", "one of the game's save files"},
             Case{dir / "data" / "prefs.json", "one of the game's save files"},
             Case{dir / "data" / "x" / ".." / "Saves" / "1.json", "one of the game's save files"},
             Case{dir / "elsewhere" / "link.log", "one of the game's save files"},
             Case{dir / "elsewhere" / "dangling.log", "is a link to a file that does not exist"},
             Case{dir / "nowhere" / "deeper" / "run.log", "does not exist"},
             Case{dir / "elsewhere" / "old.log" / "run.log", "is not a folder"},
         }) {
        const std::string refused = PrepareOutputTarget(c.target, places);
        EXPECT_NE(refused.find(c.reason), std::string::npos) << c.target << ": " << refused;
        EXPECT_NE(refused.find(c.target.string()), std::string::npos) << "names the target: " << refused;
    }
    // A refusal must leave the disk as it was: no folder made on the way, and the save still
    // holding its first text.
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_EQ(engine::FileIO::Read(dir / "data" / "Saves" / "1.json"), "{}");
}

TEST_F(OutputTargetTest, AcceptsPlainFilesAndMakesFoldersOnlyInsideTheDataFolder) {
    // The content folder is not closed as a whole: Merged.txt and Fonts/CharacterSet.txt are
    // accepted, while game.json and anything like scripts/New.txt are refused above. Content is on
    // the list of places for new folders here, which is what allows Fonts to be made.
    for (const fs::path& target :
         {dir / "elsewhere" / "old.log", dir / "elsewhere" / "new.png", dir / "content" / "Merged.txt",
          dir / "content" / "Fonts" / "CharacterSet.txt", dir / "data" / "veyra.log"})
        EXPECT_EQ(PrepareOutputTarget(target, {.content = dir / "content",
                                               .data = dir / "data",
                                               .foldersMayBeMadeIn = {dir / "data", dir / "content"}}),
                  "")
            << target;
    EXPECT_TRUE(fs::is_directory(dir / "content" / "Fonts"));
    // Neither shots nor day exists yet, so both levels have to be made for one target.
    EXPECT_EQ(PrepareOutputTarget(dir / "data" / "shots" / "day" / "1.png", places), "");
    EXPECT_TRUE(fs::is_directory(dir / "data" / "shots" / "day"));
}

}  // namespace
}  // namespace veyra::frontend
