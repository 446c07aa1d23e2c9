/*
 * Checks that preferences keep their values and types across a restart, and that damaged files and
 * unusable values do no harm to the rest. Changes are made in memory, Step ends a frame and writes
 * them to prefs.json, and RestartWorld makes a new world that reads the file back. Tests that skip
 * a step do so to look at the state in between. The last tests exercise the file layer and
 * preferences without a data folder directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/core/FileIO.h"
#include "platform/core/Preferences.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public testing::WorldFixture {
protected:
    fs::path PrefsFile() const { return dataPath() / "prefs.json"; }
    // Binary mode keeps the bytes as given, so a file kept aside can later be compared with the
    // same text. The temporary stream closes at the end of the statement, before a restart reads
    // the file.
    void WritePrefsFile(const std::string& text) const { std::ofstream(PrefsFile(), std::ios::binary) << text; }
};

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    auto& prefs = world().preferences();
    prefs.SetString("FirstPlayveyra", "False");
    prefs.SetInt("GameTime", 2147483647);
    prefs.SetInt("VeyraScreenMode", -3);
    prefs.SetFloat("Volume", 0.25f);
    Step();  // written at the end of the frame
    RestartWorld();
    // Fetched anew, since prefs refers to the world before the restart.
    auto& again = world().preferences();
    EXPECT_EQ(again.GetString("FirstPlayveyra"), "False");
    EXPECT_EQ(again.GetInt("GameTime"), 2147483647);
    EXPECT_EQ(again.GetInt("VeyraScreenMode"), -3);
    EXPECT_FLOAT_EQ(again.GetFloat("Volume"), 0.25f);
    EXPECT_FALSE(again.HasKey("languague"));
}

TEST_F(PreferencesTest, WrongTypeOrMissingKeyGivesTheDefault) {
    auto& prefs = world().preferences();
    prefs.SetString("s", "text");
    prefs.SetInt("i", 7);
    // No conversion is attempted: a string read as an integer gives the caller's default, and the
    // integer 7 read as a string gives "none", not "7".
    EXPECT_EQ(prefs.GetInt("s", 42), 42);
    EXPECT_EQ(prefs.GetString("i", "none"), "none");
    EXPECT_EQ(prefs.GetString("missing", "d"), "d");
    prefs.DeleteKey("s");
    EXPECT_FALSE(prefs.HasKey("s"));
    EXPECT_TRUE(prefs.HasKey("i"));
}

// Setting what a key already holds writes nothing; a new value or a new type of value does.
TEST_F(PreferencesTest, OnlyAChangedValueIsWritten) {
    auto& prefs = world().preferences();
    prefs.SetString("s", "a");
    prefs.SetInt("i", 1);
    prefs.SetFloat("f", 0.5f);
    Step();
    // With the file gone, its existence after the next Step shows whether anything was written.
    fs::remove(PrefsFile());  // a write would bring it back
    prefs.SetString("s", "a");
    prefs.SetInt("i", 1);
    prefs.SetFloat("f", 0.5f);
    Step();
    EXPECT_FALSE(fs::exists(PrefsFile()));
    prefs.SetString("i", "1");  // same text, other type: a change
    Step();
    ASSERT_TRUE(fs::exists(PrefsFile()));
    RestartWorld();
    EXPECT_EQ(world().preferences().GetString("i"), "1");
}

TEST_F(PreferencesTest, DeletionIsPersistedToo) {
    world().preferences().SetString("k", "v");
    // Puts the key on disk first, so that the deletion has to cause a second write; without it the
    // restart would bring k back.
    Step();
    world().preferences().DeleteKey("k");
    Step();
    RestartWorld();
    EXPECT_FALSE(world().preferences().HasKey("k"));
}

// One bad entry condemns the whole file. In the decimal overflow case GameTime is a valid 1, yet
// it must not be loaded. 99999999999 is beyond a 32-bit integer, and the 100000 brackets would
// exhaust the stack of a parser that recursed into each.
TEST_F(PreferencesTest, DamagedFileIsReportedKeptAsideAndTheGameStartsEmpty) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"truncated", "{\"GameTime\": 12"},
        {"not an object", "[1, 2, 3]"},
        {"nested value", "{\"a\": {\"b\": 1}}"},
        {"integer overflow", "{\"GameTime\": 99999999999}"},
        {"decimal overflow", "{\"GameTime\": 1, \"Volume\": 959e99}"},
        {"nested far too deep",
         "{\"GameTime\": 1, \"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WritePrefsFile(c.text);
        // Clears the errors of the previous case, which would otherwise satisfy the checks below.
        log().Clear();
        RestartWorld();
        EXPECT_FALSE(world().preferences().HasKey("GameTime"));
        EXPECT_TRUE(log().HasErrors());
        EXPECT_TRUE(log().Contains("is damaged"));
        EXPECT_FALSE(fs::exists(PrefsFile())) << "the damaged file is moved, not overwritten";
        bool keptAside = false;
        // Files kept from earlier cases are still in the folder and the name may carry a suffix,
        // so a file counts only if its content matches this case too.
        for (const auto& entry : fs::directory_iterator(dataPath()))
            if (entry.path().filename().string().starts_with("prefs.json.damaged") &&
                FileIO::Read(entry.path()) == c.text)
                keptAside = true;
        EXPECT_TRUE(keptAside);
        world().preferences().SetInt("after", 1);
        Step();
        EXPECT_TRUE(fs::exists(PrefsFile())) << "a good file is written again on the next change";
        fs::remove(PrefsFile());
    }
}

// A value JSON cannot hold would come back as null and damage the whole file at the next start.
TEST_F(PreferencesTest, ANonFiniteDecimalIsRefusedNotWritten) {
    auto& prefs = world().preferences();
    prefs.SetFloat("Volume", 0.5f);
    // The refused value leaves the earlier one in place, so Volume reads 0.5 after the restart,
    // while Other, which had no earlier value, never comes into being.
    prefs.SetFloat("Volume", std::numeric_limits<float>::infinity());
    prefs.SetFloat("Other", std::numeric_limits<float>::quiet_NaN());
    prefs.SetInt("GameTime", 7);
    Step();
    RestartWorld();
    EXPECT_EQ(world().preferences().GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(world().preferences().HasKey("Other"));
    EXPECT_EQ(world().preferences().GetInt("GameTime"), 7);
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(PreferencesTest, WriteLeavesNoTemporaryFileBehind) {
    world().preferences().SetString("k", "v");
    // Save writes at once, without waiting for the end of a frame.
    EXPECT_TRUE(world().preferences().Save());
    for (const auto& entry : fs::directory_iterator(dataPath())) EXPECT_EQ(entry.path().filename(), "prefs.json");
}

TEST(FileIOTest, AtomicWriteReplacesTheWholeFile) {
    testing::TempDir dir;
    const auto path = dir / "sub" / "file.json";
    ASSERT_TRUE(FileIO::WriteAtomic(path, std::string(1000, 'a')));
    // Much shorter than the first text: overwriting in place without truncating would leave "b"
    // followed by 999 old characters.
    ASSERT_TRUE(FileIO::WriteAtomic(path, std::string("b")));
    EXPECT_EQ(FileIO::Read(path), "b");
    // The parent here is a regular file, so no folder can be made there and the write has to fail,
    // with a message saying why.
    const auto refused = FileIO::WriteAtomic(path / "x", std::string("c"));
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.message().empty());
    EXPECT_FALSE(FileIO::Read(dir / "missing"));
}

TEST(PreferencesInMemoryTest, WithoutADataFolderNothingIsWritten) {
    Preferences prefs("");
    prefs.SetInt("a", 1);
    // Having nowhere to write is not a failure: Save returns true and the value stays readable
    // from memory.
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(prefs.GetInt("a"), 1);
}

}  // namespace
}  // namespace engine
