#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameBoot.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/scripts/ScriptManager.h"
#include "support/WorldFixture.h"

namespace veyra {
namespace {

std::string DemoContent() {
    const char* source = std::getenv("VEYRA_SOURCE_DIR");
    return (std::filesystem::path(source ? source : ".") / "content").string();
}

class GameBootTest : public engine::testing::WorldFixture {
protected:
    ~GameBootTest() override { engine::ScriptEngine::Destroy(); }
};

TEST_F(GameBootTest, TheDemoContentBootsWithoutErrors) {
    auto boot = BootGame(world(), DemoContent());
    ASSERT_TRUE(StepUntil([&] { return boot.IsCompleted(); }, 5));
    EXPECT_TRUE(engine::ScriptEngine::Initialized());
    EXPECT_TRUE(log().ContainsExact("Script engine initialised"));
    for (const auto& line : log().Messages(engine::LogLevel::Error)) ADD_FAILURE() << line;
    auto* scripts = engine::ScriptEngine::GetService<engine::ScriptManager>();
    ASSERT_NE(scripts, nullptr);
    EXPECT_EQ(scripts->startGameScriptName(), "Prologue");
    auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->Playing());
    EXPECT_EQ(player->PlayedScriptName(), "Prologue");
}

TEST_F(GameBootTest, ContentThatCannotBeReadLeavesTheEngineDown) {
    auto boot = BootGame(world(), (dataPath() / "nothing").string());
    Step();
    EXPECT_TRUE(boot.IsCompleted());
    EXPECT_FALSE(engine::ScriptEngine::Initialized());
    EXPECT_TRUE(log().Contains("game.json: cannot be read"));
}

}  // namespace
}  // namespace veyra
