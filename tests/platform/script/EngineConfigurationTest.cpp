#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/script/EngineConfiguration.h"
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

}  // namespace
}  // namespace engine
