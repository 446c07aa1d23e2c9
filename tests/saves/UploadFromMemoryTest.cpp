#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/AndroidManager.h"
#include "platform/core/FileIO.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/setup/EngineServices.h"
#include "platform/script/state/StateManager.h"
#include "saves/CloudFixture.h"
#include "saves/SaveData.h"

namespace veyra {
namespace {

namespace fs = std::filesystem;
using testing::CloudFixture;

// A phone that has just saved all three files through the state service. The global variable
// holds the package's separators and text outside ASCII, so the texts are escaped when packed.
class UploadFromMemoryTest : public CloudFixture {
protected:
    void SetUp() override {
        engine::ConfigureScriptEngine();
        ASSERT_TRUE(RunStartup());
        ASSERT_TRUE(StepUntil([] { return engine::ScriptEngine::Initialized(); }, 5));
        auto* variables = engine::ScriptEngine::GetService<engine::CustomVariableManager>();
        auto* state = engine::ScriptEngine::GetService<engine::StateManager>();
        ASSERT_TRUE(variables && state);
        ASSERT_TRUE(variables->SetVariableValue("G_Note", "\"a & b $ c — 雪\""));
        auto settings = state->SaveSettingsAsync();
        auto global = state->SaveGlobalStateAsync();
        auto game = state->SaveGameAsync("1");
        ASSERT_TRUE(StepUntil([&] { return settings.IsCompleted() && global.IsCompleted() && game.IsCompleted(); }, 2));
        ASSERT_TRUE(settings.Result() && global.Result() && game.Result());
    }

    static std::string Package() {
        EXPECT_TRUE(SaveData::BuildPackage());
        return SaveData::PackageText();
    }
    // Writes other text of the same length over a save file and gives it back its modification
    // time: a reader that trusted only what it last wrote could not tell.
    void ChangeBehindTheServicesBack(const std::string& name) {
        const fs::path file = savesPath() / name;
        const auto modified = fs::last_write_time(file);
        std::string text = ReadSave(name).value();
        const auto at = text.find("a & b");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 5, "x & y");
        WriteSave(name, text);
        fs::last_write_time(file, modified);
    }
};

TEST_F(UploadFromMemoryTest, ThePackageFromWhatWasWrittenIsTheOneTheFilesGive) {
    const std::string fromMemory = Package();
    EXPECT_NE(fromMemory.find("\\u0026 b \\u0024 c"), std::string::npos) << fromMemory;
    NewProcess();  // nothing written in this process: the files are read
    EXPECT_EQ(Package(), fromMemory);
}

TEST_F(UploadFromMemoryTest, ASavesUploadDoesNotReadTheFilesBack) {
    const std::string written = Package();
    for (const char* name : {"Settings.json", "GlobalSave.json", "1.json"}) {
        SCOPED_TRACE(name);
        if (ReadSave(name)->find("a & b") != std::string::npos) ChangeBehindTheServicesBack(name);
    }
    AndroidManager::SaveCloud();
    Step(2);
    ASSERT_EQ(service().CallCount("saveGameData"), 1);
    EXPECT_EQ(ReadCloud("Save_0"), written);
}

// Anything else that writes a save file (the cloud restore, a player's copy) makes it read again.
TEST_F(UploadFromMemoryTest, AFileRewrittenByAnythingElseIsReadAgain) {
    const std::string written = ReadSave("GlobalSave.json").value();
    std::string other = written;
    other.replace(other.find("a & b"), 5, "x & y");
    other += " ";  // a different size, whatever the clock's resolution
    WriteSave("GlobalSave.json", other);
    const std::string package = Package();
    EXPECT_NE(package.find("x \\u0026 y"), std::string::npos) << package;
    EXPECT_EQ(package.find("a \\u0026 b"), std::string::npos) << package;
}

}  // namespace
}  // namespace veyra
