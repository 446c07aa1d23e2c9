/*
 * Each test runs a ScriptManager over a temporary content folder holding two good scripts and one
 * that does not parse. They cover listing, loading with caching, label lookup and the ways a load
 * can fail, where the result is null and the reason is in the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/script/scripts/ScriptManager.h"
#include "support/TempDir.h"

namespace engine {
namespace {

class ScriptManagerTest : public ::testing::Test {
protected:
    ScriptManagerTest() {
        Write("scripts/Prologue.txt", "# Start\nKai: Hello.\n# End\n");
        Write("scripts/Chapter/One.txt", "Line.\n");
        Write("scripts/Broken.txt", "fine\n@Say \"open\n");
        config.contentPath = dir.path().string();
        config.titleScript = "Title";
        config.startGameScript = "Prologue";
    }
    void Write(const std::string& relative, const std::string& text) {
        const auto file = dir / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    testing::TempDir dir;
    EngineConfiguration config;
};

TEST_F(ScriptManagerTest, ListsLoadsAndFindsLabels) {
    ScriptManager scripts(config);
    // Names are sorted, carry no extension and keep their subfolder with a forward slash.
    EXPECT_EQ(scripts.ScriptNames(), (std::vector<std::string>{"Broken", "Chapter/One", "Prologue"}));
    const Script* prologue = scripts.LoadScript("Prologue");
    ASSERT_NE(prologue, nullptr);
    EXPECT_EQ(prologue->name(), "Prologue");
    // The same pointer comes back, so the second load reuses the first parse.
    EXPECT_EQ(scripts.LoadScript("Prologue"), prologue) << "parsed once";
    EXPECT_TRUE(scripts.LabelExists("Prologue", "End"));
    EXPECT_FALSE(scripts.LabelExists("Prologue", "Middle"));
    EXPECT_EQ(scripts.startGameScriptName(), "Prologue");
}

TEST_F(ScriptManagerTest, AScriptThatDoesNotParseFailsWithLineAndReason) {
    // Has to exist before the load, since it captures what is logged from here on.
    LogCapture log;
    ScriptManager scripts(config);
    EXPECT_EQ(scripts.LoadScript("Broken"), nullptr);
    EXPECT_TRUE(log.ContainsExact("Script Broken:2: a quoted value is not closed"));
    ASSERT_EQ(scripts.Problems("Broken").size(), 1u);
}

TEST_F(ScriptManagerTest, MissingAndEscapingNamesAreRefused) {
    LogCapture log;
    ScriptManager scripts(config);
    EXPECT_EQ(scripts.LoadScript("Nope"), nullptr);
    // This path leads back to a script that exists, so the refusal comes from the name leaving the
    // folder and not from a missing file.
    EXPECT_EQ(scripts.LoadScript("../scripts/Prologue"), nullptr);
    EXPECT_TRUE(log.Contains("leaves the content folder"));
    EXPECT_FALSE(scripts.ScriptExists("/etc/passwd"));
}

}  // namespace
}  // namespace engine
