/*
 * Boots the game in a test world and checks both outcomes: the demo content must reach the title
 * screen with no error logged, and unreadable content must end the boot with the engine down. Both
 * run once per platform through the GameBootTest parameter. A separate table test needs no world:
 * it writes small game.json files and checks which "scripts" settings CheckGameConfiguration
 * refuses.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/AndroidManager.h"
#include "app/GameBoot.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/core/Application.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/scripts/ScriptManager.h"
#include "platform/script/ui/UIManager.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"
#include "title/TitleMenu.h"

namespace engine {
// Test names show the platform by name, not as a raw byte.
[[maybe_unused]] static void PrintTo(RuntimePlatform platform, std::ostream* os) {
    *os << RuntimePlatformName(platform);
}
}  // namespace engine

namespace veyra {
namespace {

std::string DemoContent() {
    const char* source = std::getenv("VEYRA_SOURCE_DIR");
    return (std::filesystem::path(source ? source : ".") / "content").string();
}

class GameBootTest : public engine::testing::WorldFixture,
                     public ::testing::WithParamInterface<engine::RuntimePlatform> {
protected:
    // Set in the constructor, so that the platform is in place before a test body starts the boot.
    GameBootTest() { world().application().SetPlatform(GetParam()); }
    // A derived destructor runs before its base's, so the engine goes down while the fixture's
    // world still exists.
    ~GameBootTest() override { engine::ScriptEngine::Destroy(); }
};

TEST_P(GameBootTest, TheDemoContentBootsToTheTitleScreenWithoutErrors) {
    auto boot = BootGame(world(), {.contentPath = DemoContent()});
    ASSERT_TRUE(StepUntil([&] { return boot.IsCompleted(); }, 15));
    EXPECT_TRUE(engine::ScriptEngine::Initialized());
    EXPECT_TRUE(log().ContainsExact("Script engine initialised"));
    // Each error line becomes its own failure and the test goes on, so one run shows them all.
    for (const auto& line : log().Messages(engine::LogLevel::Error)) ADD_FAILURE() << line;
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    ASSERT_NE(ui, nullptr);
    auto* title = ui->GetUI<TitleMenu>();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->Visible());
    EXPECT_TRUE(log().ContainsExact("TitleMenu Show"));
    // The title script plays, not the story: that waits for the player's new game or continue.
    ASSERT_TRUE(StepUntil([&] { return title->canCommand; }, 5));
    // canCommand is set at the very end of the show, after the title script and the fade, so by
    // now the title script has finished and no other may have followed it.
    auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->PlayedScriptName(), "Title");
    EXPECT_EQ(title->gameObject().Path(), "/UI/ModalUI/TitleMenu");
    EXPECT_EQ(AndroidManager::processInitEngine(), GetParam() == engine::RuntimePlatform::Android)
        << "only Android starts the engine from the startup component";
}

TEST_P(GameBootTest, ContentThatCannotBeReadEndsTheBootWithTheEngineDown) {
    // A folder that was never created: the boot task still has to complete, not hang, and leave
    // the reason in the log.
    auto boot = BootGame(world(), {.contentPath = (dataPath() / "nothing").string()});
    ASSERT_TRUE(StepUntil([&] { return boot.IsCompleted(); }, 15));
    EXPECT_FALSE(engine::ScriptEngine::Initialized());
    EXPECT_TRUE(log().Contains("game.json: cannot be read"));
}

INSTANTIATE_TEST_SUITE_P(Platforms, GameBootTest,
                         ::testing::Values(engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer,
                                           engine::RuntimePlatform::Editor),
                         [](const auto& param) { return std::string(engine::RuntimePlatformName(param.param)); });

}  // namespace
}  // namespace veyra

namespace veyra {
namespace {

// A "scripts" setting the game cannot use is refused with the reason, never left to the first
// script in name order; a well-formed one, or none, is accepted.
TEST(CheckGameConfigurationTest, AScriptsSettingThatNamesNoStartIsRefused) {
    // A missing section is accepted but a null one is not, and a name of blanks counts as empty.
    // Each error is the start of the message, not the whole of it.
    const struct {
        const char* json;
        const char* error;  // empty: accepted
    } cases[] = {
        {R"({"scripts": "Prologue"})", "game.json: /scripts must be an object"},
        {R"({"scripts": ["Title", "Prologue"]})", "game.json: /scripts must be an object"},
        {R"({"scripts": null})", "game.json: /scripts must be an object"},
        {R"({"scripts": {"startGameScript": ""}})", "game.json: /scripts/startGameScript is empty"},
        {R"({"scripts": {"startGameScript": "  "}})", "game.json: /scripts/startGameScript is empty"},
        {R"({"scripts": {"titleScript": "Title", "startGameScript": "Prologue"}})", ""},
        {R"({"scripts": {"titleScript": ""}})", ""},
        {R"({"title": "No scripts section"})", ""},
    };
    engine::testing::TempDir dir;
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before Load reads it; opening it also truncates the file of the case before.
        std::ofstream(dir / "game.json") << c.json;
        const auto config = engine::EngineConfiguration::Load(dir.path().string());
        // Every case must load, so that a refusal below comes from the check and not from the
        // parser.
        ASSERT_TRUE(config.ok()) << c.json << ": " << config.message();
        const auto checked = CheckGameConfiguration(*config);
        if (*c.error == '\0') {
            EXPECT_TRUE(checked.ok()) << c.json << ": " << checked.message();
        } else {
            ASSERT_FALSE(checked.ok()) << c.json;
            EXPECT_TRUE(checked.message().starts_with(c.error)) << checked.message();
        }
    }
}

}  // namespace
}  // namespace veyra
