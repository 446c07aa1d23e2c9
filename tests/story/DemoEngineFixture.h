#pragma once
// The whole engine up on the demo content (its panels built from game.json), without the start
// script playing, so a test can run story lines as a transient script or drive the story's
// commands and panels directly, and read what a player would see.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameBoot.h"
#include "input/GlobalInput.h"
#include "platform/core/Application.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/ui/UIManager.h"
#include "support/WorldFixture.h"

namespace veyra::testing {

class DemoEngineFixture : public engine::testing::WorldFixture {
protected:
    static std::string DemoContent() {
        const char* source = std::getenv("VEYRA_SOURCE_DIR");
        return (std::filesystem::path(source ? source : ".") / "content").string();
    }

    void SetUp() override {
        RegisterGame();
        world().application().SetPlatform(engine::RuntimePlatform::Editor);
        world().application().SetContentPath(DemoContent());
        auto init = engine::ScriptEngine::InitializeAsync(world(), DemoContent());
        ASSERT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 10));
        ASSERT_TRUE(engine::ScriptEngine::Initialized());
        Step(2);
    }
    void TearDown() override { engine::ScriptEngine::Destroy(); }

    template <typename T>
    T& Service() {
        T* service = engine::ScriptEngine::GetService<T>();
        EXPECT_NE(service, nullptr);
        return *service;
    }
    template <typename T>
    T& Panel() {
        T* panel = Service<engine::UIManager>().GetUI<T>();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    void SetVariable(const std::string& name, const std::string& value) {
        Service<engine::CustomVariableManager>().SetVariableValue(name, value);
    }
    void PassAnEnding() { SetVariable("G_END1", "True"); }
    // Runs story lines against the player; completes when they have run.
    engine::Task<> Run(const std::string& lines) {
        return Service<engine::ScriptPlayer>().PlayTransientAsync("Test", lines);
    }
};

}  // namespace veyra::testing
