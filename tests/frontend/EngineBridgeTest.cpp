/*
 * Runs an EngineBridge against a script engine booted from a temporary content folder and checks
 * its log lines, listener calls and control answers. The fixture makes the bridge observe the
 * world from its presenter, so a test changes engine state, steps the world and then reads what
 * the bridge made of it. Boot has to come before AddPanel, which takes the UI manager from the
 * running engine. Describe needs neither world nor engine and is tested without the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "frontend/common/EngineBridge.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/setup/EngineServices.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/script/ui/UIManager.h"
#include "support/WorldFixture.h"

namespace veyra::frontend {
namespace {

class EngineBridgeTest : public engine::testing::WorldFixture {
protected:
    EngineBridgeTest() {
        // A default fade time of 0 keeps fades from stretching a show or hide over many frames.
        std::ofstream(content / "game.json") << R"({"title": "Test", "ui": {"defaultFadeTime": 0}})";
        world().SetPresenter([this](engine::World&) { bridge.Observe(); });
    }
    // The engine is reached through static calls, so it would outlive the fixture.
    // ControlsNeedTheirServices destroys it itself, which makes this a second call there.
    ~EngineBridgeTest() override { engine::ScriptEngine::Destroy(); }

    // A failed ASSERT returns from Boot only; the calling test carries on.
    void Boot() {
        engine::ConfigureScriptEngine();
        auto init = engine::ScriptEngine::InitializeAsync(world(), content.string());
        ASSERT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 5));
        ASSERT_TRUE(engine::ScriptEngine::Initialized());
    }

    engine::ManagedPanel& AddPanel(const std::string& name) {
        auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
        auto& panel = world().CreateObject(name, ui->Root()).AddComponent<engine::ManagedPanel>();
        ui->AddUI(panel);
        return panel;
    }

    engine::testing::TempDir contentDir;
    // Initialised from contentDir, so it must stay declared after it.
    std::filesystem::path content = contentDir.path();
    EngineBridge bridge{world()};
};

TEST_F(EngineBridgeTest, PanelVisibilityChangesAreLoggedOnceEach) {
    Boot();
    auto& dialogue = AddPanel("Dialogue");
    AddPanel("Backlog");
    std::vector<std::string> heard;
    EngineBridge::Listener listener;
    listener.panel = [&](const std::string& name, bool visible) { heard.push_back(name + (visible ? "+" : "-")); };
    bridge.SetListener(std::move(listener));
    // Gives the bridge a look at both panels while hidden, before the first change.
    Step();
    dialogue.Show();
    // Several frames pass with the panel unchanged, so a line repeated per frame would break the
    // count of 1.
    Step(3);
    dialogue.Hide();
    Step(3);
    EXPECT_EQ(log().Count("Panel shown: Dialogue"), 1u);
    EXPECT_EQ(log().Count("Panel hidden: Dialogue"), 1u);
    EXPECT_FALSE(log().Contains("Backlog")) << "a panel that stayed hidden says nothing";
    EXPECT_EQ(heard, (std::vector<std::string>{"Dialogue+", "Dialogue-"}));
}

TEST_F(EngineBridgeTest, ControlsNeedTheirServices) {
    EXPECT_FALSE(bridge.PressBackKey()) << "no engine yet";
    EXPECT_FALSE(bridge.InteractionBlocked());
    Boot();
    EXPECT_TRUE(bridge.PressBackKey());
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    ui->BlockInteraction();
    EXPECT_TRUE(bridge.InteractionBlocked());
    ui->UnblockInteraction();
    engine::ScriptEngine::Destroy();
    // Observe runs from the presenter, so a frame lets the bridge notice that the engine has gone.
    Step();
    EXPECT_FALSE(bridge.PressBackKey()) << "the engine went away";
}

TEST(EngineBridgeDescribeTest, LinesAndChoicesReadAsThePlayerSeesThem) {
    engine::PrintedMessage narration;
    narration.text = "The rain had not stopped.";
    EXPECT_EQ(EngineBridge::Describe(narration), "The rain had not stopped.");
    engine::PrintedMessage spoken;
    spoken.authorId = "Kai";
    spoken.text = "Come inside.";
    EXPECT_EQ(EngineBridge::Describe(spoken), "Kai: Come inside.");
    // The display name wins over the author id, which is used when no name is set.
    spoken.authorName = "カイ";
    EXPECT_EQ(EngineBridge::Describe(spoken), "カイ: Come inside.");
    EXPECT_EQ(
        EngineBridge::Describe(std::vector<VisibleChoice>{{"Wait with her", nullptr}, {"Go back inside", nullptr}}),
        "1) Wait with her | 2) Go back inside");
}

}  // namespace
}  // namespace veyra::frontend
