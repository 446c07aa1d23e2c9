/*
 * Builds the small engine the mini-game tests run on. The constructor writes a game.json into the
 * test's data folder, registers factories for the state, variable and UI services, then steps the
 * world until the engine is ready. StartCommand turns one script line into a command and starts
 * it, leaving the caller to step the frames. The factories are static engine state, so the
 * destructor has to undo them.
 */
#include "MiniGameFixture.h"

#include <fstream>

#include "minigames/MiniGameCommands.h"
#include "minigames/QTEScoreComponent.h"
#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/scripts/ScriptParser.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/ui/CodeTemplates.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace veyra::testing {

using engine::ScriptEngine;

MiniGameFixture::MiniGameFixture(bool eraseNameDeclared) {
    content = dataPath() / "content";
    std::filesystem::create_directories(content);
    // Made an array explicitly, so each push_back adds one object with a name and a value.
    nlohmann::json variables = nlohmann::json::array();
    for (const char* name : {"G_Achievement_10", "G_Achievement_27", "G_Achievement_28"})
        variables.push_back({{"name", name}, {"value", "False"}});
    variables.push_back({{"name", "QTEScore"}, {"value", "0"}});
    // Left out on request, so a test can see what a game does when its variable does not exist.
    if (eraseNameDeclared) variables.push_back({{"name", "EraseName"}, {"value", "False"}});
    const nlohmann::json game = {
        {"title", "Test"},
        {"scripts", {{"titleScript", "Title"}, {"startGameScript", "Start"}}},
        {"state", {{"savesFolder", "Saves"}}},
        {"variables", variables},
    };
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine reads it.
    std::ofstream(content / "game.json") << game.dump(2);
    world().application().SetContentPath(content.string());

    // Starts from an empty list, so just the services added below are created.
    ScriptEngine::SetServiceFactories({});
    ScriptEngine::AddServiceFactory(&engine::StateManager::Create);
    ScriptEngine::AddServiceFactory([](engine::World& w, const engine::EngineConfiguration& config) {
        return std::make_unique<engine::CustomVariableManager>(w, config);
    });
    ScriptEngine::AddServiceFactory([](engine::World& w, const engine::EngineConfiguration& config) {
        auto templates = std::make_unique<engine::CodeTemplates>();
        // Runs each time a panel asks for a target. The tests look up the button, canvas group and
        // child label added here, so a change to this layout reaches them too.
        templates->Add("Test/Target", [](engine::GameObject& parent) -> engine::GameObject& {
            engine::GameObject& target = parent.world().CreateObject("Target", &parent);
            target.rectTransform().anchorMin = target.rectTransform().anchorMax = {0, 0};
            target.rectTransform().sizeDelta = {200, 100};
            target.AddComponent<engine::Image>();
            target.AddComponent<engine::Button>();
            target.AddComponent<engine::CanvasGroup>();
            parent.world().CreateObject("Label", &target).AddComponent<engine::Text>();
            return target;
        });
        templates->Add("Test/Score", [](engine::GameObject& parent) -> engine::GameObject& {
            engine::GameObject& popup = parent.world().CreateObject("Score", &parent);
            auto& icon = parent.world().CreateObject("Icon", &popup).AddComponent<engine::Image>();
            // The pop-up's icon must not catch taps meant for a target beneath it.
            icon.raycastTarget = false;
            popup.AddComponent<QTEScoreComponent>().imageIcon = icon;
            return popup;
        });
        return std::make_unique<engine::UIManager>(w, config, std::move(templates));
    });
    auto init = ScriptEngine::InitializeAsync(world(), content.string());
    EXPECT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 2));
    // Drops the messages of the start-up, so log checks and counts see only what the test caused.
    log().Clear();
    RegisterMiniGameCommands(registry);
}

MiniGameFixture::~MiniGameFixture() {
    // The command goes first, while the services it works with still exist.
    command.reset();
    ScriptEngine::Destroy();
    // Otherwise these factories would carry over into the next test.
    ScriptEngine::ClearExtraServiceFactories();
}

// The root exists only once the UI service has started, so this is for use after the constructor's
// wait.
engine::GameObject& MiniGameFixture::UiRoot() { return *world().Find("/UI"); }

engine::Task<> MiniGameFixture::StartCommand(const std::string& line, std::vector<std::string>* errors) {
    const auto parsed = engine::ScriptParser::Parse("Story", line);
    std::vector<engine::ScriptDiagnostic> diagnostics;
    // Held in a member so that the command lives on after this function returns and a test can
    // lint it. The next call replaces it.
    command = registry.Create(parsed.script.lines().at(0), "Story", diagnostics);
    // Only messages from creating the command are passed on.
    if (errors)
        for (const auto& d : diagnostics) errors->push_back(d.message);
    if (!command) return {};
    return command->ExecuteAsync({});
}

}  // namespace veyra::testing
