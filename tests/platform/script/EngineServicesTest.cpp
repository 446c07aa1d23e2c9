/*
 * Boots the script engine on a small content folder and checks which state comes back after a
 * reload, a restart, a reset or a slot load. The fixture writes the content and installs the
 * services, Initialize starts the engine in the test world, and Service fetches whatever a test
 * drives. Saves, loads and resets are tasks, so each test waits for them with StepUntil before it
 * looks at files or values. What has to outlive ScriptEngine::Destroy must be saved first, because
 * the next Initialize starts from game.json and the save folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/FileIO.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/script/camera/CameraManager.h"
#include "platform/script/input/InputManager.h"
#include "platform/script/localization/CharacterManager.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/movie/MoviePlayer.h"
#include "platform/script/setup/EngineServices.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/script/ui/UIManager.h"
#include "platform/script/unlockables/UnlockableManager.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class TitlePanel : public ManagedPanel {};

// The whole engine on a small content folder, as the game boots it.
class EngineServicesTest : public testing::WorldFixture {
protected:
    // The content path is set first because Write resolves its file names against it.
    EngineServicesTest() {
        content = dataPath() / "content";
        Write("game.json", R"({
            "title": "Test", "scripts": {"titleScript": "Title", "startGameScript": "Start"},
            "variables": {"G_END1": "False", "score": "0"},
            "localization": {"locales": ["en", "ja"], "sourceLocale": "en"},
            "characters": {"Kai": {"displayName": "Kai"}},
            "state": {"savesFolder": "Saves"},
            "ui": {"panels": ["Panels/Title"], "defaultFadeTime": 0.25}
        })");
        Write("scenes/Panels/Title.json",
              R"({"objects": [{"name": "TitleMenu", "components": [{"type": "TestTitlePanel", "modal": true}]}]})");
        Write("text/ja/CharacterNames.txt", "Kai: カイ\n");
        ConfigureScriptEngine();
        // The registered name must match the "type" in Title.json, which is how the scene file
        // gets a TitlePanel that GetUI can later find by its C++ type.
        ComponentRegistry::Shared().Register<TitlePanel>("TestTitlePanel").Inherit<ManagedPanel>();
    }
    // This body runs before the base fixture's destructor, so the engine goes while the world is
    // still there.
    ~EngineServicesTest() override { ScriptEngine::Destroy(); }

    // An ofstream does not create folders, so the parents are made first. The stream is a
    // temporary that closes at the end of its statement, which puts the text on disk before
    // anything reads it.
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = content / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // The return type has to stay void, because a failed ASSERT leaves the function with a plain
    // return.
    void Initialize() {
        auto task = ScriptEngine::InitializeAsync(world(), content.string());
        ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 5));
        ASSERT_TRUE(ScriptEngine::Initialized());
    }
    template <typename T>
    T& Service() {
        // Fetch the service again after ScriptEngine::Destroy rather than keeping the reference
        // across it.
        T* service = ScriptEngine::GetService<T>();
        EXPECT_NE(service, nullptr);
        return *service;
    }

    fs::path content;
};

TEST_F(EngineServicesTest, BootsWithEveryServiceAndTheDeclaredPanels) {
    Initialize();
    EXPECT_EQ(Service<CustomVariableManager>().GetVariableValue("G_END1"), "False");
    auto* panel = Service<UIManager>().GetUI<TitlePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(world().Find("/UI/ModalUI"), nullptr);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_FALSE(log().HasErrors()) << log().Messages(LogLevel::Error).front();
}

// The world stays the same across this reload; only the engine is destroyed and started again. The
// 7 put in score is there to be lost, and its return to "0" is the value from game.json.
TEST_F(EngineServicesTest, StateSurvivesAnEngineReloadThroughTheSaveFolder) {
    Initialize();
    Service<CustomVariableManager>().SetVariableValue("G_END1", "True");
    Service<CustomVariableManager>().SetVariableValue("score", "7");
    auto selected = Service<LocalizationManager>().SelectLocaleAsync("ja");
    auto global = Service<StateManager>().SaveGlobalStateAsync();
    auto settings = Service<StateManager>().SaveSettingsAsync();
    ASSERT_TRUE(StepUntil([&] { return global.IsCompleted() && settings.IsCompleted(); }, 2));
    EXPECT_TRUE(fs::exists(dataPath() / "Saves" / "GlobalSave.json"));
    EXPECT_TRUE(fs::exists(dataPath() / "Saves" / "Settings.json"));

    ScriptEngine::Destroy();
    Initialize();
    EXPECT_EQ(Service<CustomVariableManager>().GetVariableValue("G_END1"), "True") << "globals come back";
    EXPECT_EQ(Service<CustomVariableManager>().GetVariableValue("score"), "0") << "locals were never saved";
    StepSeconds(0.1);
    EXPECT_EQ(Service<LocalizationManager>().SelectedLocale(), "ja");
    // The Japanese name comes from text/ja/CharacterNames.txt. Had the locale not come back, the
    // display name in game.json would give "Kai".
    EXPECT_EQ(Service<CharacterManager>().GetDisplayName("Kai"), "カイ");
    int uiRoots = 0;
    // The world is not restarted here, so the first engine's root may still be listed while it
    // waits to be destroyed and must not be counted.
    for (auto* root : world().roots()) uiRoots += root->name() == "UI" && !root->IsDestroyPending() ? 1 : 0;
    EXPECT_EQ(uiRoots, 1) << "the reloaded engine builds one UI, not a second one beside the first";
    EXPECT_NE(Service<UIManager>().GetUI<TitlePanel>(), nullptr);
}

TEST_F(EngineServicesTest, SettingsAndUnlockedItemsComeBackAfterARestart) {
    Initialize();
    Service<AudioManager>().SetBgmVolume(0.25f);
    Service<UnlockableManager>().UnlockItem("CG/Forest");
    auto global = Service<StateManager>().SaveGlobalStateAsync();
    auto settings = Service<StateManager>().SaveSettingsAsync();
    ASSERT_TRUE(StepUntil([&] { return global.IsCompleted() && settings.IsCompleted(); }, 2));
    ScriptEngine::Destroy();
    RestartWorld();
    ConfigureScriptEngine();  // a new run installs its services again, as the boot code does
    Initialize();
    EXPECT_FLOAT_EQ(Service<AudioManager>().BgmVolume(), 0.25f);
    EXPECT_TRUE(Service<UnlockableManager>().ItemUnlocked("CG/Forest"));
    EXPECT_NE(Service<CameraManager>().UICamera(), nullptr);
    EXPECT_NE(ScriptEngine::GetService<InputManager>(), nullptr);
    EXPECT_NE(ScriptEngine::GetService<MoviePlayer>(), nullptr);
}

// The first reset takes score from 5 back to its declared "0". The second names the service to
// skip by its class name as text, so the 5 set just before it stays.
TEST_F(EngineServicesTest, AResetLeavesGlobalsAndExcludedServicesAlone) {
    Initialize();
    auto& variables = Service<CustomVariableManager>();
    variables.SetVariableValue("G_END1", "True");
    variables.SetVariableValue("score", "5");
    auto reset = Service<StateManager>().ResetStateAsync();
    ASSERT_TRUE(StepUntil([&] { return reset.IsCompleted(); }, 1));
    EXPECT_EQ(variables.GetVariableValue("G_END1"), "True");
    EXPECT_EQ(variables.GetVariableValue("score"), "0");
    variables.SetVariableValue("score", "5");
    auto excluded = Service<StateManager>().ResetStateAsync({"CustomVariableManager"});
    ASSERT_TRUE(StepUntil([&] { return excluded.IsCompleted(); }, 1));
    EXPECT_EQ(variables.GetVariableValue("score"), "5");
}

TEST_F(EngineServicesTest, AGameSlotRoundTripsTheLocalVariables) {
    Initialize();
    Service<CustomVariableManager>().SetVariableValue("score", "42");
    auto save = Service<StateManager>().SaveGameAsync("1");
    ASSERT_TRUE(StepUntil([&] { return save.IsCompleted(); }, 1));
    ASSERT_TRUE(fs::exists(dataPath() / "Saves" / "1.json"));
    // Overwriting 42 after the save means that the final check can pass only if the load brings
    // the value back from the slot.
    Service<CustomVariableManager>().SetVariableValue("score", "0");
    auto load = Service<StateManager>().LoadGameAsync("1");
    ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); }, 1));
    EXPECT_EQ(Service<CustomVariableManager>().GetVariableValue("score"), "42");
}

}  // namespace
}  // namespace engine
