#include "platform/script/EngineConfiguration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/script/ResourceLoader.h"
#include "support/TempDir.h"

namespace engine {
namespace {

class EngineConfigurationTest : public ::testing::Test {
protected:
    void WriteConfig(const std::string& text) { std::ofstream(dir / "content/game.json") << text; }
    std::string TitleRead() {
        const auto config = EngineConfiguration::Load((dir / "content").string());
        return config ? config->title : "error: " + config.message();
    }
    EngineConfigurationTest() { std::filesystem::create_directories(dir / "content"); }
    testing::TempDir dir;
};

// game.json is read afresh at every load, except while the content is known to stay as it is (a
// lint, a headless run), when the first good read serves them all.
TEST_F(EngineConfigurationTest, ReadOnceWhileTheContentStaysAsItIs) {
    WriteConfig(R"({"title": "One"})");
    EXPECT_EQ(TitleRead(), "One");
    WriteConfig(R"({"title": "Two"})");
    EXPECT_EQ(TitleRead(), "Two") << "no scope: every load reads the file";
    {
        const ResourceLoader::ListingScope listings;
        EXPECT_EQ(TitleRead(), "Two");
        WriteConfig(R"({"title": "Three"})");
        EXPECT_EQ(TitleRead(), "Two") << "read once while the scope lives";
    }
    EXPECT_EQ(TitleRead(), "Three");
    const ResourceLoader::ListingScope again;
    EXPECT_EQ(TitleRead(), "Three") << "a new scope reads afresh";
}

TEST_F(EngineConfigurationTest, AFailedReadIsNotKept) {
    const ResourceLoader::ListingScope listings;
    WriteConfig(R"({"title": 7})");
    EXPECT_NE(TitleRead().find("/title must be a string"), std::string::npos) << TitleRead();
    WriteConfig(R"({"title": "Fixed"})");
    EXPECT_EQ(TitleRead(), "Fixed");
}

// A "scripts" setting the game cannot use is refused with the reason, never left to the first
// script in name order; a well-formed one, or none, is read.
TEST_F(EngineConfigurationTest, AScriptsSettingThatNamesNoStartIsRefused) {
    const struct {
        const char* json;
        const char* error;  // empty: read
    } cases[] = {
        {R"({"scripts": "Prologue"})", "/scripts must be an object"},
        {R"({"scripts": ["Title", "Prologue"]})", "/scripts must be an object"},
        {R"({"scripts": null})", "/scripts must be an object"},
        {R"({"scripts": {"startGameScript": ""}})", "/scripts/startGameScript is empty"},
        {R"({"scripts": {"startGameScript": "  "}})", "/scripts/startGameScript is empty"},
        {R"({"scripts": {"startGameScript": 3}})", "/scripts/startGameScript must be a string"},
        {R"({"scripts": {"titleScript": "Title", "startGameScript": "Prologue"}})", ""},
        {R"({"scripts": {"titleScript": ""}})", ""},
        {R"({"title": "No scripts section"})", ""},
    };
    for (const auto& c : cases) {
        WriteConfig(c.json);
        const auto config = EngineConfiguration::Load((dir / "content").string());
        if (*c.error == '\0') {
            EXPECT_TRUE(config.ok()) << c.json << ": " << (config ? "" : config.message());
        } else {
            ASSERT_FALSE(config.ok()) << c.json;
            EXPECT_NE(config.message().find(std::string("game.json: ") + c.error), std::string::npos) << config.message();
        }
    }
}

}  // namespace
}  // namespace engine
