/*
 * Boots the script engine on content that a test writes into its own data folder. Helpers put
 * texts, pictures and scenes there and the test edits the configuration in memory; starting the
 * engine then writes that configuration and steps frames until initialisation completes. Content
 * must therefore be in place before the start. Relaunching keeps the folder, so saved data can be
 * checked across a restart.
 */
#include "support/game/GameEngineFixture.h"

#include <fstream>

#include "app/GameBoot.h"
#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/ui/Png.h"
#include "platform/ui/Texture2D.h"

namespace veyra::testing {

namespace fs = std::filesystem;

GameEngineFixture::GameEngineFixture() : content_(dataPath() / "content") {
    fs::create_directories(content_);
    // Timing tests compute from these numbers: at 0.02 s a letter and an auto delay of 1, fifty
    // letters hold for 1 s, while twenty would give 0.4 s and are raised to the 0.5 s minimum.
    game = {
        {"title", "Test"},
        {"scripts", {{"titleScript", ""}, {"startGameScript", ""}}},
        {"state", {{"savesFolder", "Saves"}}},
        {"variables", nlohmann::json::array({{{"name", "G_END1"}, {"value", "False"}},
                                             {{"name", "G_END2"}, {"value", "False"}},
                                             {{"name", "G_END3"}, {"value", "False"}},
                                             {{"name", "G_CurrentEnd"}, {"value", "\"\""}},
                                             {{"name", "G_END3_Continue"}, {"value", "False"}},
                                             {{"name", "G_Achievement_7"}, {"value", "False"}}})},
        {"localization",
         {{"sourceLocale", "en"},
          {"locales", {"zh-CN", "zh-HK", "ja", "id", "pt-BR", "ru", "es", "uk", "tr", "ko", "vi", "fr", "it"}}}},
        {"audio", {{"voiceLocales", {"zh-CN", "ja", "es", "en"}}}},
        {"printers", {{"maxRevealDelay", 0.05}, {"maxAutoWaitDelay", 0.02}}},
        {"scriptPlayer", {{"minAutoPlayDelay", 0.5}}},
        {"ui", {{"defaultFadeTime", 0}, {"panels", nlohmann::json::array()}}},
    };
    world().application().SetContentPath(content_.string());
}

// Runs while the base class still owns the world, which the last frame in StopEngine needs.
GameEngineFixture::~GameEngineFixture() { StopEngine(); }

void GameEngineFixture::WriteText(const std::string& relative, const std::string& text) const {
    const fs::path file = content_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void GameEngineFixture::WritePicture(const std::string& resourcePath, engine::Color32 colour, int width,
                                     int height) const {
    engine::Texture2D picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.SetPixel(x, y, engine::ToColor(colour));
    const fs::path file = content_ / "images" / (resourcePath + ".png");
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(engine::FileIO::WriteAtomic(file, engine::EncodeToPNG(picture)));
}

void GameEngineFixture::WriteScene(const std::string& name, const nlohmann::json& object) const {
    WriteText("scenes/" + name + ".json", nlohmann::json{{"objects", nlohmann::json::array({object})}}.dump(1));
}

void GameEngineFixture::StartEngine() {
    // Written at each start, so edits made to the configuration between two starts take effect.
    WriteText("game.json", game.dump(2));
    RegisterGame();
    auto init = engine::ScriptEngine::InitializeAsync(world(), content_.string());
    // The limit is 5 s of simulated time, about 300 frames. A failed ASSERT leaves this method but
    // not its caller, so a test body calling it would carry on.
    ASSERT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 5));
    ASSERT_TRUE(engine::ScriptEngine::Initialized());
}

void GameEngineFixture::StopEngine() {
    engine::ScriptEngine::Destroy();
    Step();
}

void GameEngineFixture::Relaunch() {
    StopEngine();
    RestartWorld();
    // The path was set on the old world's application, so the new world needs it again; the files
    // themselves are still in the data folder.
    world().application().SetContentPath(content_.string());
    StartEngine();
}

void GameEngineFixture::SetVariable(const std::string& name, const std::string& value) {
    auto* variables = engine::ScriptEngine::GetService<engine::CustomVariableManager>();
    ASSERT_NE(variables, nullptr);
    variables->SetVariableValue(name, value);
}

void GameEngineFixture::SelectLocale(const std::string& locale) {
    auto* localization = engine::ScriptEngine::GetService<engine::LocalizationManager>();
    ASSERT_NE(localization, nullptr);
    auto task = localization->SelectLocaleAsync(locale);
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 2));
}

}  // namespace veyra::testing
