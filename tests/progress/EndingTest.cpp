/*
 * Checks how reaching an ending is recorded, saved, uploaded and exported as a picture. The
 * fixture builds a small content folder and a local game service, then starts a script engine with
 * state, variables and localization. PassedEnd sets the ending's flag and the current ending in
 * memory and tries the diary export; the CustomPassEnd command does the same, then writes the
 * global save and then uploads, so the files on disk tell how far it came. A failed export leaves
 * the ending standing, while a failed save stops the upload.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AndroidManager.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/LocalGameService.h"
#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/commands/CommandRegistry.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/scripts/ScriptParser.h"
#include "platform/script/state/StateManager.h"
#include "platform/ui/Png.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"
#include "progress/CustomPassEnd.h"
#include "progress/GameEndManager.h"
#include "progress/GameEndTestTool.h"
#include "progress/ProgressCommands.h"
#include "progress/SteamHelper.h"
#include "saves/SaveData.h"
#include "saves/VellAndroidHelper.h"
#include "support/WorldFixture.h"

namespace veyra {
namespace {

using engine::ScriptEngine;
namespace fs = std::filesystem;

constexpr const char* kJavaClass = "com.vell.sdk.VellSdkBridge";
// The path follows directly, so for a locale without a picture the logged message is this prefix
// alone.
const std::string kDiaryLogPrefix = "Failed to load diary sprite at path: ";

// A 6 x 4 picture whose every pixel differs, so a copy from the wrong place or upside down shows.
std::shared_ptr<engine::Texture2D> Pattern(int width = 6, int height = 4) {
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    // Red depends only on x and green only on y, so no two pixels match: (2, 3) gives 80, 180, 12.
    // The default size stays within a byte, with 40 x 5 = 200 and 60 x 3 = 180; a width over 7 or
    // a height over 5 would wrap around.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture->SetPixel(
                x, y,
                engine::ToColor(engine::Color32{static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(60 * y),
                                                static_cast<std::uint8_t>(7 + x + y), 255}));
    texture->Apply();
    return texture;
}

// A phone with the local game service and a script engine holding the state service, the variable
// store (the endings' variables declared as the content does) and the localization service.
class EndingTest : public engine::testing::WorldFixture {
protected:
    EndingTest() {
        content_ = dataPath() / "content";
        fs::create_directories(content_ / "images" / "Backgrounds" / "MainBackground");
        const nlohmann::json game = {
            {"title", "Test"},
            {"scripts", {{"titleScript", "Title"}, {"startGameScript", "Start"}}},
            {"state", {{"savesFolder", "Saves"}}},
            {"variables", nlohmann::json::array({{{"name", "G_END1"}, {"value", "False"}},
                                                 {{"name", "G_END2"}, {"value", "False"}},
                                                 {{"name", "G_END3"}, {"value", "False"}},
                                                 {{"name", "G_CurrentEnd"}, {"value", "\"\""}}})},
            {"localization", {{"sourceLocale", "zh-CN"}, {"locales", {"zh-HK", "en", "ja", "es"}}}},
            {"gameService", {{"javaBridgeClass", kJavaClass}}},
        };
        std::ofstream(content_ / "game.json") << game.dump(2);
        // The content holds a single picture, the one for zh-CN, at the path DiaryPathFor gives
        // plus the images folder and the .png ending. The test for ja relies on its picture being
        // absent. The check is an EXPECT_TRUE because ASSERT_TRUE cannot be used in a constructor.
        diaryPixels_ = Pattern();
        EXPECT_TRUE(engine::FileIO::WriteAtomic(content_ / "images" / "Backgrounds" / "MainBackground" / "diary4.png",
                                                engine::EncodeToPNG(*diaryPixels_)));

        world().application().SetPlatform(engine::RuntimePlatform::Android);
        world().application().SetContentPath(content_.string());
        service_ = std::make_shared<engine::LocalGameService>(kJavaClass, dataPath());
        engine::JavaBridge::SetJavaSide(service_);
        VellAndroidHelper::SetJavaClass(kJavaClass);
        world().CreateObject("VellAndroidHelper").AddComponent<VellAndroidHelper>();
        // Called last, because the engine reads the content folder filled above. StartEngine may
        // use ASSERT_TRUE since it is a separate void function; a failure there ends StartEngine,
        // not this constructor.
        StartEngine();
    }
    ~EndingTest() override { ScriptEngine::Destroy(); }

    void StartEngine() {
        // Starting from an empty list keeps Relaunch from adding the three services a second time.
        ScriptEngine::SetServiceFactories({});
        ScriptEngine::AddServiceFactory(&engine::StateManager::Create);
        ScriptEngine::AddServiceFactory([](engine::World& w, const engine::EngineConfiguration& config) {
            return std::make_unique<engine::CustomVariableManager>(w, config);
        });
        ScriptEngine::AddServiceFactory([](engine::World&, const engine::EngineConfiguration& config) {
            return std::make_unique<engine::LocalizationManager>(config);
        });
        auto init = ScriptEngine::InitializeAsync(world(), content_.string());
        ASSERT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 2));
        // The first run's language choice has written the settings before any ending can be reached.
        auto settings = ScriptEngine::GetService<engine::StateManager>()->SaveSettingsAsync();
        // Only the settings are written here. The tests that expect no GlobalSave.json rely on
        // startup not creating it.
        ASSERT_TRUE(StepUntil([&] { return settings.IsCompleted(); }, 2));
    }
    // The world and engine as after a relaunch: only what reached the disk is back.
    void Relaunch() {
        // The engine goes before the world that its services were given. The content path is set
        // again for the new world, while the platform and VellAndroidHelper are not set up again:
        // the tests use this to read the record back, not to run the command.
        ScriptEngine::Destroy();
        RestartWorld();
        world().application().SetContentPath(content_.string());
        StartEngine();
    }

    static engine::CustomVariableManager& Variables() {
        // Looked up on each call, because Relaunch replaces the manager and a reference kept
        // across it would dangle.
        return *ScriptEngine::GetService<engine::CustomVariableManager>();
    }
    void SelectLocale(const std::string& locale) {
        auto task = ScriptEngine::GetService<engine::LocalizationManager>()->SelectLocaleAsync(locale);
        ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 2));
    }
    // Runs the command as a script line would create it; false when it never completed.
    bool RunPassEnd(const std::string& end, bool* faulted = nullptr) {
        engine::CommandRegistry registry;
        RegisterProgressCommands(registry);
        // Going through the parser and the registry gives the parameter the same treatment as in a
        // script, quotes included. For G_END2 the line is "@CustomPassEnd end:G_END2".
        const auto parsed = engine::ScriptParser::Parse("Ending", "@CustomPassEnd end:" + end);
        std::vector<engine::ScriptDiagnostic> errors;
        auto command = registry.Create(parsed.script.lines().at(0), "Ending", errors);
        EXPECT_TRUE(errors.empty());
        // From here on faulted gets written; before this it is left as it was. Callers therefore
        // start it at the value they do not expect.
        if (!command) return false;
        auto task = command->ExecuteAsync({});
        // The result says that the task ended, not that it succeeded: a command that faults still
        // returns true, and only faulted shows the difference.
        const bool done = StepUntil([&] { return task.IsCompleted(); }, 5);
        if (faulted) *faulted = task.IsFaulted();
        return done;
    }
    [[nodiscard]] std::optional<nlohmann::json> GlobalSaveOnDisk() const {
        const auto text = engine::FileIO::Read(dataPath() / "Saves" / "GlobalSave.json");
        if (!text) return std::nullopt;
        // The last argument turns off parse exceptions. Broken JSON gives a discarded value inside
        // a filled optional, so has_value tells only that the file exists.
        return nlohmann::json::parse(*text, nullptr, false);
    }
    [[nodiscard]] std::optional<std::string> CloudRecord(const std::string& name) const {
        return engine::testing::FileText(dataPath() / "cloud" / name);
    }
    // Points the install folder at a folder of the test.
    fs::path InstallFolderHere() {
        const fs::path folder = dataPath() / "install";
        fs::create_directories(folder);
        world().application().SetInstallPath(folder.string());
        // The source reads the application's install path each time it is asked, so both have to
        // be set. Tests that need a folder that fails set a source of their own instead.
        SteamHelper::SetInstallPathSource(
            [this] { return std::optional<std::string>(world().application().installPath()); });
        return folder;
    }

    fs::path content_;
    std::shared_ptr<engine::LocalGameService> service_;
    // Kept so that an exported picture can be compared with what was put into the content.
    std::shared_ptr<engine::Texture2D> diaryPixels_;
};

// --- the record ---------------------------------------------------------------------------------

TEST_F(EndingTest, AFreshProfileHasNoEndingAndReadsTheFirstAsCurrent) {
    EXPECT_FALSE(GameEndManager::CheckPassAnyEnd());
    EXPECT_EQ(GameEndManager::GetCurrentEnd(), GameEnd::G_END1);
}

struct FlagCase {
    const char* value;
    bool passed;
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const FlagCase& c, std::ostream* os) { *os << (c.value ? c.value : "(none)"); }

// GoogleTest builds a new fixture for each value, so a flag set by one case is not seen by the
// next.
class EndingFlagTest : public EndingTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(EndingFlagTest, OnlyExactTrueCountsAsPassed) {
    Variables().SetVariableValue("G_END3", GetParam().value);
    EXPECT_EQ(GameEndManager::CheckPassEnd(GameEnd::G_END3), GetParam().passed);
    // G_END3 is the only variable touched, so the check for any ending must agree with this single
    // flag.
    EXPECT_EQ(GameEndManager::CheckPassAnyEnd(), GetParam().passed);
    EXPECT_FALSE(GameEndManager::CheckPassEnd(GameEnd::G_END1));
}

INSTANTIATE_TEST_SUITE_P(Values, EndingFlagTest,
                         ::testing::Values(FlagCase{"True", true}, FlagCase{"true", false}, FlagCase{"TRUE", false},
                                           FlagCase{"True ", false}, FlagCase{"False", false}, FlagCase{"", false}));

struct CurrentCase {
    const char* value;
    GameEnd expected;
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const CurrentCase& c, std::ostream* os) { *os << (c.value ? c.value : "(none)"); }

class CurrentEndTest : public EndingTest, public ::testing::WithParamInterface<CurrentCase> {};

TEST_P(CurrentEndTest, CurrentEndingParsesCaseSensitivelyAndFallsBackToTheFirst) {
    Variables().SetVariableValue("G_CurrentEnd", GetParam().value);
    EXPECT_EQ(GameEndManager::GetCurrentEnd(), GetParam().expected);
}

// A value that does not parse gives G_END1, so that result cannot show that parsing worked. The
// cases that prove it use the second and third endings.
INSTANTIATE_TEST_SUITE_P(Values, CurrentEndTest,
                         ::testing::Values(CurrentCase{"G_END2", GameEnd::G_END2},
                                           CurrentCase{"G_END3", GameEnd::G_END3},
                                           CurrentCase{"g_end3", GameEnd::G_END1}, CurrentCase{"1", GameEnd::G_END1},
                                           CurrentCase{"", GameEnd::G_END1}));

TEST_F(EndingTest, PassingAnEndingSetsItsFlagAndTheCurrentOneAndLogsBoth) {
    // With two endings in a row the flags add up, while the current ending is the last one passed.
    GameEndManager::PassedEnd(GameEnd::G_END3);
    GameEndManager::PassedEnd(GameEnd::G_END1);
    EXPECT_EQ(Variables().GetVariableValue("G_END3"), "True");
    EXPECT_EQ(Variables().GetVariableValue("G_END1"), "True");
    EXPECT_EQ(Variables().GetVariableValue("G_END2"), "False");
    EXPECT_EQ(GameEndManager::GetCurrentEnd(), GameEnd::G_END1);
    EXPECT_TRUE(log().ContainsExact("G_END3 Passed!!!"));
    // The colon in this message is a full-width character, and ContainsExact needs it as it
    // stands.
    EXPECT_TRUE(log().ContainsExact("G_CurrentEnd：G_END1"));
    // PassedEnd alone keeps the values in memory.
    EXPECT_FALSE(GlobalSaveOnDisk());
}

TEST_F(EndingTest, TheTestToolReadsAndWritesTheCurrentEndingAndSavesWithoutTouchingFlags) {
    auto& tool = world().CreateObject("Dev").AddComponent<GameEndTestTool>();
    tool.SetCurrentEnd(GameEnd::G_END3);
    EXPECT_EQ(tool.CurrentEnd(), GameEnd::G_END3);
    // Choosing the current ending does not count as passing it, so no flag may be set.
    EXPECT_FALSE(GameEndManager::CheckPassAnyEnd());
    // SetCurrentEnd does not hand back a task to wait for, so the test steps until the save file
    // appears.
    ASSERT_TRUE(StepUntil([&] { return GlobalSaveOnDisk().has_value(); }, 2));
    EXPECT_NE(GlobalSaveOnDisk()->dump().find("G_END3"), std::string::npos);
}

// --- the command --------------------------------------------------------------------------------

TEST_F(EndingTest, CustomPassEndRecordsSavesAndUploadsThePackageWithoutTheGameSlot) {
    // With a game slot lying next to the global save, its absence from the package below shows
    // that it was left out, not that there was none.
    ASSERT_TRUE(engine::FileIO::WriteAtomic(dataPath() / "Saves" / "1.json", std::string(R"({"slot":1})")));
    ASSERT_TRUE(RunPassEnd("G_END2"));
    EXPECT_TRUE(GameEndManager::CheckPassAnyEnd());
    EXPECT_EQ(GameEndManager::GetCurrentEnd(), GameEnd::G_END2);

    const auto cloud = CloudRecord("Save_0");
    ASSERT_TRUE(cloud);
    // The upload follows the save, so the package already carries the new ending.
    EXPECT_NE(cloud->find("G_END2"), std::string::npos);
    EXPECT_EQ(cloud->find(R"({"slot":1})"), std::string::npos);
    EXPECT_EQ(cloud->back(), '$');

    // After this the values can come only from disk, since the engine that held them is gone.
    Relaunch();
    EXPECT_TRUE(GameEndManager::CheckPassEnd(GameEnd::G_END2));
    EXPECT_EQ(GameEndManager::GetCurrentEnd(), GameEnd::G_END2);
}

class UnknownEndTest : public EndingTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnknownEndTest, ANameThatIsNotAnEndingChangesNothingAndSavesNothing) {
    ASSERT_TRUE(RunPassEnd(GetParam()));
    EXPECT_EQ(Variables().GetVariableValue("G_END2"), "False");
    EXPECT_EQ(Variables().GetVariableValue("G_CurrentEnd"), "");
    EXPECT_FALSE(GlobalSaveOnDisk());
    EXPECT_FALSE(CloudRecord("Save_0"));
    EXPECT_FALSE(log().HasErrors());
}

// Names are matched exactly: g_end2 differs only in case, G_END4 has no variable in the content,
// End2 lacks the prefix, and the last one is an empty quoted parameter.
INSTANTIATE_TEST_SUITE_P(Names, UnknownEndTest, ::testing::Values("g_end2", "G_END4", "End2", "\"\""));

TEST_F(EndingTest, AGlobalSaveThatCannotBeWrittenFailsTheCommandAndSkipsTheUpload) {
    // A folder where the save file should be: the write cannot replace it.
    fs::create_directories(dataPath() / "Saves" / "GlobalSave.json" / "blocked");
    bool faulted = false;
    ASSERT_TRUE(RunPassEnd("G_END1", &faulted));
    EXPECT_TRUE(faulted);
    // The save comes first and its fault ends the command, so nothing is uploaded that the disk
    // does not hold.
    EXPECT_FALSE(CloudRecord("Save_0"));
}

// --- the diary export ---------------------------------------------------------------------------

struct LocaleCase {
    const char* locale;
    const char* path;
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.locale; }

// DiaryPathFor depends on the locale name alone, so this suite needs neither a world nor an
// engine.
class DiaryPathTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DiaryPathTest, TheLocaleChoosesThePicture) {
    EXPECT_EQ(GameEndManager::DiaryPathFor(GetParam().locale), GetParam().path);
}

// The picture of the source locale sits outside the Localization folder. es is a configured locale
// without a picture, and EN and zh-cn show that the match is case-sensitive; all three give an
// empty path.
INSTANTIATE_TEST_SUITE_P(Locales, DiaryPathTest,
                         ::testing::Values(LocaleCase{"zh-CN", "Backgrounds/MainBackground/diary4"},
                                           LocaleCase{"zh-HK", "Localization/zh-HK/Backgrounds/MainBackground/diary4"},
                                           LocaleCase{"en", "Localization/en/Backgrounds/MainBackground/diary4"},
                                           LocaleCase{"ja", "Localization/ja/Backgrounds/MainBackground/diary4"},
                                           LocaleCase{"es", ""}, LocaleCase{"EN", ""}, LocaleCase{"zh-cn", ""}));

TEST_F(EndingTest, WithoutTheStoreEveryEndingStopsAtTheInstallFolderAndAPhoneDoesNotAsk) {
    // Both messages are expected in this order on desktop and in the editor. The lists are
    // compared whole, so any further error fails the case.
    const std::vector<std::string> storeErrors{"Steam is not initialized.", "Failed to retrieve Steam game path."};
    const std::pair<engine::RuntimePlatform, bool> cases[] = {
        {engine::RuntimePlatform::Android, false},
        {engine::RuntimePlatform::IPhonePlayer, false},
        {engine::RuntimePlatform::Desktop, true},
        {engine::RuntimePlatform::Editor, true},
    };
    for (const auto& [platform, desktop] : cases) {
        SCOPED_TRACE(static_cast<int>(platform));
        world().application().SetPlatform(platform);
        // The cases share one world, so the log is cleared to keep one platform's errors out of
        // the next comparison.
        log().Clear();
        ASSERT_TRUE(RunPassEnd("G_END1"));
        const auto errors = log().Messages(engine::LogLevel::Error);
        EXPECT_EQ(errors, desktop ? storeErrors : std::vector<std::string>{});
        EXPECT_EQ(log().Contains("no desktop store on this platform"), !desktop);
        EXPECT_TRUE(CloudRecord("Save_0"));
    }
}

TEST_F(EndingTest, ALocaleWithoutAPictureLogsTheEmptyPathAndTheEndingStillTravels) {
    SelectLocale("es");
    ASSERT_TRUE(RunPassEnd("G_END3"));
    EXPECT_TRUE(log().ContainsExact(kDiaryLogPrefix));
    // The picture is looked up before the install folder. Without a path the export ends there, so
    // the store is not asked at all.
    EXPECT_FALSE(log().Contains("Steam"));
    EXPECT_TRUE(GlobalSaveOnDisk());
    EXPECT_TRUE(CloudRecord("Save_0"));
}

TEST_F(EndingTest, ALocaleWhosePictureIsMissingNamesThePath) {
    SelectLocale("ja");
    GameEndManager::PassedEnd(GameEnd::G_END1);
    // PassedEnd tries the export before it returns, so the log can be checked without a step.
    EXPECT_TRUE(log().ContainsExact(kDiaryLogPrefix + "Localization/ja/Backgrounds/MainBackground/diary4"));
}

TEST_F(EndingTest, WithAnInstallFolderTheDiaryIsWrittenAsAPngOfTheSpritesPixels) {
    const fs::path folder = InstallFolderHere();
    // No locale is selected here, so the picture is the zh-CN one that the fixture wrote from
    // diaryPixels_.
    ASSERT_TRUE(RunPassEnd("G_END2"));
    const fs::path target = folder / "Morwen.png";
    EXPECT_TRUE(log().ContainsExact("Diary image successfully saved to: " + target.string()));
    const auto bytes = engine::FileIO::ReadBytes(target);
    ASSERT_TRUE(bytes);
    const auto loaded = engine::LoadPNG(*bytes);
    ASSERT_TRUE(loaded);
    const auto& read = *loaded;
    ASSERT_EQ(read->width(), diaryPixels_->width());
    ASSERT_EQ(read->height(), diaryPixels_->height());
    // PNG is lossless, so the bytes must match exactly. Rows written in the wrong order would
    // show, since green changes from row to row.
    EXPECT_EQ(read->GetPixels32(), diaryPixels_->GetPixels32());
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(EndingTest, OnlyTheSpritesRectangleIsExportedWithItsCoordinatesTruncated) {
    const fs::path folder = InstallFolderHere();
    const auto texture = Pattern(6, 4);
    // Truncation makes x 1, y 1, width 3 and height 2. Rounding would start at x 2 and be 4 wide,
    // so both the size and the colours tell the two apart. The rectangle ends at 5.6 and 3.7,
    // inside the 6 x 4 picture.
    const auto sprite = engine::Sprite::Create(texture, engine::Rect{1.7f, 1.2f, 3.9f, 2.5f});
    ASSERT_TRUE(sprite);
    // This loader ignores the path it is given, so the locale and the files in the content play no
    // part in the result.
    GameEndManager::SetDiarySpriteLoader([&](std::string_view) { return sprite; });
    GameEndManager::PassedEnd(GameEnd::G_END1);

    const auto bytes = engine::FileIO::ReadBytes(folder / "Morwen.png");
    ASSERT_TRUE(bytes);
    const auto loaded = engine::LoadPNG(*bytes);
    ASSERT_TRUE(loaded);
    const auto& read = *loaded;
    ASSERT_EQ(read->width(), 3);
    ASSERT_EQ(read->height(), 2);
    // Exported pixel (0, 0) must be source pixel (1, 1), and the last one, (2, 1), must be source
    // pixel (3, 2).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(engine::ToColor32(read->GetPixel(x, y)), engine::ToColor32(texture->GetPixel(1 + x, 1 + y)))
                << x << "," << y;
}

TEST_F(EndingTest, AnExistingDiaryFileIsReplaced) {
    const fs::path folder = InstallFolderHere();
    // The old content is not a PNG, so a successful decode below means that the file was replaced.
    ASSERT_TRUE(engine::FileIO::WriteAtomic(folder / "Morwen.png", std::string("old")));
    GameEndManager::PassedEnd(GameEnd::G_END1);
    const auto bytes = engine::FileIO::ReadBytes(folder / "Morwen.png");
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(engine::LoadPNG(*bytes));
}

TEST_F(EndingTest, AFolderThatCannotBeWrittenIsLoggedAndTheEndingIsStillSavedAndUploaded) {
    // A file where the folder should be.
    ASSERT_TRUE(engine::FileIO::WriteAtomic(dataPath() / "install", std::string("not a folder")));
    // InstallFolderHere is not used, because it would try to make a real folder at the path where
    // this test needs a file.
    SteamHelper::SetInstallPathSource([this] { return std::optional<std::string>((dataPath() / "install").string()); });
    ASSERT_TRUE(RunPassEnd("G_END3"));
    const auto errors = log().Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Failed to save diary image: ")) << errors[0];
    EXPECT_TRUE(CloudRecord("Save_0"));
}

TEST_F(EndingTest, NoFolderFromTheStoreStopsTheExport) {
    // The source is there but gives no path, so only the second of the two messages for a missing
    // store is expected.
    SteamHelper::SetInstallPathSource([] { return std::optional<std::string>(); });
    GameEndManager::PassedEnd(GameEnd::G_END1);
    EXPECT_EQ(log().Messages(engine::LogLevel::Error), std::vector<std::string>{"Failed to retrieve Steam game path."});
}

// A picture shown but not kept readable must not cost the player the ending: the export fails on
// its own and the command goes on to save and upload.
TEST_F(EndingTest, ASpriteWhosePixelsCannotBeReadFailsOnlyTheExport) {
    const fs::path folder = InstallFolderHere();
    const auto texture = Pattern();
    // Passing true gives up the readable copy of the pixels. The sprite can still be created from
    // the texture, but the export cannot read it.
    texture->Apply(true);
    const auto sprite = engine::Sprite::Create(texture, engine::Rect{0, 0, 6, 4});
    ASSERT_TRUE(sprite);
    GameEndManager::SetDiarySpriteLoader([&](std::string_view) { return sprite; });

    // Starts as true, so the false expected below must have been written by RunPassEnd.
    bool faulted = true;
    ASSERT_TRUE(RunPassEnd("G_END2", &faulted));
    EXPECT_FALSE(faulted);
    const auto errors = log().Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Failed to save diary image: ")) << errors[0];
    // The failed export leaves no file behind, not even an empty one.
    EXPECT_FALSE(fs::exists(folder / "Morwen.png"));
    ASSERT_TRUE(GlobalSaveOnDisk());
    EXPECT_NE(GlobalSaveOnDisk()->dump().find("G_END2"), std::string::npos);
    EXPECT_TRUE(CloudRecord("Save_0"));

    Relaunch();
    EXPECT_TRUE(GameEndManager::CheckPassEnd(GameEnd::G_END2));
}

}  // namespace
}  // namespace veyra
