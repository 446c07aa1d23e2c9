// Which text goes into which file: the cloud package names its files by position only, so a lost or
// added separator, or a missing text, would put one kind of save into another's file. The restore
// tells the kinds apart by what each holds and restores nothing of a package out of order.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/core/FileIO.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/setup/EngineServices.h"
#include "platform/script/state/SaveJsonReader.h"
#include "platform/script/state/SaveKind.h"
#include "platform/script/state/StateManager.h"
#include "saves/CloudFixture.h"
#include "saves/SaveData.h"

namespace veyra {
namespace {

using engine::SaveKind;
using testing::CloudFixture;

class CloudRestoreKindsTest : public CloudFixture {
protected:
    CloudRestoreKindsTest() {
        engine::ScriptEngine::ClearExtraServiceFactories();
        engine::ConfigureScriptEngine();
    }
    ~CloudRestoreKindsTest() override { engine::ScriptEngine::ClearExtraServiceFactories(); }

    // The three saves as the engine's own services write them.
    void SaveAllThree() {
        ASSERT_TRUE(RunStartup());
        ASSERT_TRUE(StepUntil([] { return engine::ScriptEngine::Initialized(); }, 5));
        auto& state = *engine::ScriptEngine::GetService<engine::StateManager>();
        auto settings = state.SaveSettingsAsync();
        auto global = state.SaveGlobalStateAsync();
        auto game = state.SaveGameAsync("1");
        ASSERT_TRUE(StepUntil([&] { return game.IsCompleted(); }, 2));
        ASSERT_TRUE(settings.Result() && global.Result() && game.Result());
        settings_ = ReadSave("Settings.json").value_or("");
        global_ = ReadSave("GlobalSave.json").value_or("");
        slot_ = ReadSave("1.json").value_or("");
    }
    SaveData::RestoreOutcome Restore(const std::string& package) {
        SaveData::bytes().assign(package.begin(), package.end());
        return SaveData::RestoreFiles();
    }

    std::string settings_, global_, slot_;
};

// The table of which service writes which kind, held to what the engine's services really wrote.
TEST_F(CloudRestoreKindsTest, EveryServiceRecordIsKnownForTheKindsItIsWrittenInto) {
    SaveAllThree();
    std::map<std::string, unsigned> written;
    for (const auto& [kind, text] :
         {std::pair{SaveKind::Settings, settings_}, {SaveKind::Global, global_}, {SaveKind::Game, slot_}}) {
        const auto json = engine::ReadSaveJson(text);
        ASSERT_TRUE(json && json->contains("serviceStates")) << text;
        for (const auto& [key, value] : (*json)["serviceStates"].items()) written[key] |= static_cast<unsigned>(kind);
        EXPECT_TRUE(engine::CheckSaveText(kind, text).fits()) << engine::SaveKindName(kind);
    }
    EXPECT_GE(written.size(), 5u);
    for (const auto& [key, kinds] : written) EXPECT_EQ(engine::KindsOfServiceRecord(key), kinds) << key;
}

TEST_F(CloudRestoreKindsTest, APackageOutOfOrderRestoresNothingAndNamesTheFile) {
    SaveAllThree();
    struct Case {
        const char* name;
        std::string package;
        const char* file;  // the file the misplaced text was meant for
    };
    const Case cases[] = {
        {"one separator turned into the terminator", settings_ + "$" + global_ + "&" + slot_ + "$", "GlobalSave.json"},
        {"the settings text missing", global_ + "&" + slot_ + "$", "Settings.json"},
        {"the settings text three times", settings_ + "&" + settings_ + "&" + settings_ + "$", "GlobalSave.json"},
        {"the slot in the global save's place", settings_ + "&" + slot_ + "$", "GlobalSave.json"},
        {"the global save in the slot's place", settings_ + "&" + global_ + "&" + global_ + "$", "1.json"},
        {"a damaged text beside a misplaced one", "{x&" + slot_ + "$", "GlobalSave.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSave("Settings.json", "{\"local\":1}");
        WriteSave("GlobalSave.json", "{\"local\":2}");
        WriteSave("1.json", "{\"local\":3}");
        log().Clear();
        EXPECT_EQ(Restore(c.package), SaveData::RestoreOutcome::Refused);
        EXPECT_EQ(ReadSave("Settings.json"), "{\"local\":1}");
        EXPECT_EQ(ReadSave("GlobalSave.json"), "{\"local\":2}");
        EXPECT_EQ(ReadSave("1.json"), "{\"local\":3}");
        EXPECT_TRUE(log().Contains(std::string("(for ") + c.file + ") is not a ")) << "the error names the file";
        EXPECT_TRUE(log().Contains("nothing restored"));
    }
    // In order, the same texts restore.
    EXPECT_EQ(Restore(settings_ + "&" + global_ + "&" + slot_ + "$"), SaveData::RestoreOutcome::Restored);
    EXPECT_EQ(ReadSave("GlobalSave.json"), global_);
    EXPECT_EQ(ReadSave("1.json"), slot_);
}

// The upload checks the same: a settings or global file that holds another kind goes nowhere.
TEST_F(CloudRestoreKindsTest, AnUploadRefusesASaveFileHoldingAnotherKind) {
    SaveAllThree();
    WriteSave("GlobalSave.json", slot_);
    EXPECT_FALSE(SaveData::BuildPackage());
    EXPECT_TRUE(log().Contains("is not a global save: it holds"));
    WriteSave("GlobalSave.json", global_);
    WriteSave("1.json", settings_);
    ASSERT_TRUE(SaveData::BuildPackage());
    EXPECT_EQ(SaveData::PackageText(), settings_ + "&" + global_ + "$") << "a slot that is not a game save is left out";
}

}  // namespace
}  // namespace veyra
