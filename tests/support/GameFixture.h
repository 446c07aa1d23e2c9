#pragma once
// A world running the whole script engine with the game's components and commands, on a small
// content folder of its own: the demo's title, control panel, fake backlog, thanks list and story
// panels (the scene files and pictures are copied from content/), a title script and a start
// script the test may replace before StartEngine(). Platform "editor", so no cloud download runs;
// the game service bridge has no Java side unless a test installs one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AndroidManager.h"
#include "app/GameBoot.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/ui/UIManager.h"
#include "saves/SaveData.h"
#include "support/WorldFixture.h"

namespace veyra::testing {

namespace fs = std::filesystem;

// Takes the source folder from VEYRA_SOURCE_DIR, or the working directory when it is unset, so
// without the variable the tests must be run from the source root.
inline fs::path DemoContentPath() {
    const char* source = std::getenv("VEYRA_SOURCE_DIR");
    return fs::path(source ? source : ".") / "content";
}

class GameFixture : public engine::testing::WorldFixture {
protected:
    GameFixture() {
        content_ = dataPath() / "content";
        fs::create_directories(content_ / "scripts");
        fs::create_directories(content_ / "scenes");
        fs::create_directories(content_ / "images");
        fs::create_directories(content_ / "audio" / "Music");
        const fs::path demo = DemoContentPath();
        fs::copy(demo / "scenes" / "Panels", content_ / "scenes" / "Panels", fs::copy_options::recursive);
        fs::copy(demo / "images" / "Title", content_ / "images" / "Title", fs::copy_options::recursive);
        fs::copy(demo / "images" / "UI", content_ / "images" / "UI",
                 fs::copy_options::recursive);  // the panels' buttons
        // The panels' labels are managed texts; without them every label would read "". The
        // story's translations stay behind: the tests write stories of their own.
        for (const char* locale : {"en", "ja", "zh-CN"}) {
            fs::create_directories(content_ / "text" / locale);
            for (const auto& entry : fs::directory_iterator(demo / "text" / locale))
                if (entry.is_regular_file())
                    fs::copy(entry.path(), content_ / "text" / locale / entry.path().filename());
        }
        std::ofstream(content_ / "audio" / "Music" / "Title.json") << R"({"seconds": 30})";
        game_ = {
            {"title", "Test"},
            {"scripts", {{"titleScript", "Title"}, {"startGameScript", "Start"}}},
            {"state", {{"savesFolder", "Saves"}}},
            {"localization", {{"sourceLocale", "en"}, {"locales", {"en", "ja", "zh-CN"}}}},
            {"ui",
             {{"defaultFadeTime", 0.3},
              {"panels",
               {"Panels/Dialogue", "Panels/Choices", "Panels/Backlog", "Panels/ControlPanel", "Panels/BackLogFake",
                "Panels/ThankList", "Panels/TitleMenu", "Panels/Transition"}}}},
            {"printers", {{"defaultPrinter", "Dialogue"}}},
            {"choices", {{"defaultHandler", "ButtonList"}}},
            {"gameService", {{"javaBridgeClass", "com.vell.sdk.VellSdkBridge"}}},
        };
        nlohmann::json variables = nlohmann::json::array();
        for (const char* name : {"G_END1", "G_END2", "G_END3", "G_END3_Continue", "G_PassPrologue6"})
            variables.push_back({{"name", name}, {"value", "False"}});
        variables.push_back({{"name", "G_CurrentEnd"}, {"value", "\"\""}});
        for (int i = 1; i <= 31; ++i)
            variables.push_back({{"name", "G_Achievement_" + std::to_string(i)}, {"value", "False"}});
        game_["variables"] = variables;
        WriteScript("Title", "@bgm Music/Title\n@Stop\n# OnNewGame\n@Stop\n# LoadGame\n@Stop\n");
        WriteScript("Start", "Kai: The first line.\nKai: The second line.\n@Stop\n");
        world().application().SetPlatform(engine::RuntimePlatform::Editor);
        world().application().SetContentPath(content_.string());
        RegisterGame();
    }
    ~GameFixture() override { engine::ScriptEngine::Destroy(); }

    // Opening the stream truncates the file, so writing "Title" or "Start" again replaces the
    // default script.
    void WriteScript(const std::string& name, const std::string& text) {
        std::ofstream(content_ / "scripts" / (name + ".txt")) << text;
    }
    // Has to match "savesFolder" in game_. The folder sits beside the content folder, not inside
    // it.
    fs::path SaveFolder() const { return dataPath() / "Saves"; }

    // Steps frames until initialisation completes, for at most 5 simulated seconds. A failed
    // ASSERT leaves only this function, not the test that called it. The save folder is located
    // last, once the engine is known to be up.
    void StartEngine() {
        std::ofstream(content_ / "game.json") << game_.dump(2);
        auto init = engine::ScriptEngine::InitializeAsync(world(), content_.string());
        ASSERT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 5));
        ASSERT_TRUE(engine::ScriptEngine::Initialized());
        SaveData::LocateSaveFolder(world());
    }

    // Throws when the service or the panel is absent, so the test fails with a message instead of
    // following a null pointer.
    template <typename T>
    T& Panel() {
        auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
        T* panel = ui ? ui->GetUI<T>() : nullptr;
        if (!panel) throw std::runtime_error("no such panel");
        return *panel;
    }
    // This and the two accessors below dereference the service unchecked, so they may be called
    // only while the engine is running.
    static engine::CustomVariableManager& Variables() {
        return *engine::ScriptEngine::GetService<engine::CustomVariableManager>();
    }
    static engine::StateManager& State() { return *engine::ScriptEngine::GetService<engine::StateManager>(); }
    static engine::ScriptPlayer& Player() { return *engine::ScriptEngine::GetService<engine::ScriptPlayer>(); }
    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = world().Find(path);
        if (!object) throw std::runtime_error("no object at " + path);
        return *object;
    }

    fs::path content_;
    // Edits made after StartEngine() no longer reach game.json.
    nlohmann::json game_;
};

}  // namespace veyra::testing
