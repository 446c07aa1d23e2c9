/*
 * Starts the game as a phone would, with Android as the platform unless a test changes it and
 * LocalGameService as the Java side, and checks what the startup objects do before and after the
 * script engine comes up. Launch only creates the objects; their work happens as the world is
 * stepped, so tests step until a condition holds and then read preferences, files, call counts and
 * the log. The language table alone runs without a world.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/AndroidManager.h"
#include "app/PlatManager.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/LocalGameService.h"
#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/core/Preferences.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/printers/TextPrinterManager.h"
#include "platform/script/setup/EngineServices.h"
#include "platform/script/state/StateManager.h"
#include "saves/SaveData.h"
#include "saves/VellAndroidHelper.h"
#include "support/WorldFixture.h"

namespace veyra {
namespace {

using engine::ScriptEngine;
using engine::SystemLanguage;

// Without the variable the path is content under the working directory.
std::string DemoContent() {
    const char* source = std::getenv("VEYRA_SOURCE_DIR");
    return (std::filesystem::path(source ? source : ".") / "content").string();
}

// A phone running the demo content against the local game service.
class StartupTest : public engine::testing::WorldFixture {
protected:
    StartupTest() {
        world().application().SetPlatform(engine::RuntimePlatform::Android);
        world().application().SetContentPath(DemoContent());
        // The hook stands where the achievements would be loaded and counts the calls, so a test
        // can tell one load from two or none.
        AndroidManager::achievementLoadHook() = [this] { ++achievementLoads; };
        engine::ConfigureScriptEngine();
        service_ = std::make_shared<engine::LocalGameService>("com.vell.sdk.VellSdkBridge", dataPath());
        engine::JavaBridge::SetJavaSide(service_);
    }
    // Runs before the base destructor, so the engine is gone before the fixture's world.
    ~StartupTest() override { ScriptEngine::Destroy(); }

    engine::GameObject& Launch() { return CreatePlatformObjects(world()); }
    // False when the engine is not up within the limit; callers assert on it, as Locale() and
    // RevealSpeed() use the services without a null check.
    bool LaunchUntilInitialised() {
        Launch();
        return StepUntil([] { return ScriptEngine::Initialized(); }, 10);
    }
    engine::Preferences& prefs() { return world().preferences(); }
    [[nodiscard]] std::filesystem::path saves() const { return dataPath() / "Saves"; }
    [[nodiscard]] static std::string Locale() {
        return ScriptEngine::GetService<engine::LocalizationManager>()->SelectedLocale();
    }
    [[nodiscard]] static float RevealSpeed() {
        return ScriptEngine::GetService<engine::TextPrinterManager>()->BaseRevealSpeed();
    }
    // A line that was never logged gets the index past the last one, so in a "first before second"
    // check a missing first line fails.
    [[nodiscard]] std::size_t IndexOf(const std::string& line) const {
        const auto messages = const_cast<StartupTest*>(this)->log().Messages();
        for (std::size_t i = 0; i < messages.size(); ++i)
            if (messages[i] == line) return i;
        return messages.size();
    }

    int achievementLoads = 0;
    std::shared_ptr<engine::LocalGameService> service_;
};

TEST_F(StartupTest, AndroidRestoresTheCloudSavesBeforeTheEngineReadsThem) {
    // A settings save of this engine that chose Japanese, as the cloud holds it.
    ASSERT_TRUE(LaunchUntilInitialised());
    Step(2);
    ScriptEngine::GetService<engine::LocalizationManager>()->SelectLocaleAsync("ja").Forget();
    ASSERT_TRUE(ScriptEngine::GetService<engine::StateManager>()->SaveSettingsAsync().Result());
    const auto settings = engine::FileIO::Read(saves() / "Settings.json");
    ASSERT_TRUE(settings);
    // The engine goes first, then the world; the lines below repeat the constructor's services,
    // platform, content path and Java side for the new one.
    ScriptEngine::Destroy();
    RestartWorld();
    engine::ConfigureScriptEngine();  // a new run installs its services again, as the boot code does
    world().application().SetPlatform(engine::RuntimePlatform::Android);
    world().application().SetContentPath(DemoContent());
    // A new service object, so the call count checked at the end covers the second launch only.
    service_ = std::make_shared<engine::LocalGameService>("com.vell.sdk.VellSdkBridge", dataPath());
    engine::JavaBridge::SetJavaSide(service_);
    // With the local file gone, only the cloud copy can bring Japanese back.
    std::filesystem::remove(saves() / "Settings.json");
    // The cloud copy carries a closing "$" that the restored file must not have: the comparison
    // below is with the text as first saved.
    ASSERT_TRUE(engine::FileIO::WriteAtomic(dataPath() / "cloud" / "Save_0", *settings + "$"));
    // Marks this as a later launch; a first one would choose the language from the device and
    // cover up the restored one.
    prefs().SetString("FirstPlayveyra", "False");
    // Leaves only lines of the second launch for IndexOf, which returns the first match.
    log().Clear();

    ASSERT_TRUE(LaunchUntilInitialised());
    EXPECT_EQ(Locale(), "ja");
    EXPECT_EQ(engine::FileIO::Read(saves() / "Settings.json"), settings);
    EXPECT_LT(IndexOf("Orvo调用Google Play存档，读取存档-有数据"),
              IndexOf("Orvo->InitEngine: initialising the script engine"));
    EXPECT_EQ(service_->CallCount("loadGameData"), 1);
}

TEST_F(StartupTest, AFirstLaunchChoosesTheLanguageFromTheDeviceAndSavesIt) {
    world().application().SetSystemLanguage(SystemLanguage::Portuguese);
    ASSERT_TRUE(LaunchUntilInitialised());
    Step(2);
    EXPECT_EQ(Locale(), "pt-BR");
    EXPECT_EQ(RevealSpeed(), 0.55f);
    EXPECT_EQ(prefs().GetString("FirstPlayveyra"), "False");
    // The choice must reach the settings file too, not just the running engine.
    const auto settings = engine::FileIO::Read(saves() / "Settings.json");
    ASSERT_TRUE(settings);
    EXPECT_NE(settings->find("pt-BR"), std::string::npos);
    for (const char* line :
         {"Orvo-> FirstPlayveyra True", "Orvo->First EnterGame SetDefaultLanguage  FirstPlayveyra: False",
          "Orvo->System Language:Portuguese"})
        EXPECT_TRUE(log().ContainsExact(line)) << line;
    EXPECT_EQ(achievementLoads, 1);
}

TEST_F(StartupTest, ALaterLaunchKeepsThePlayersLanguage) {
    prefs().SetString("FirstPlayveyra", "False");
    // Japanese would map to "ja", so the "en" below shows that the device language was not
    // consulted.
    world().application().SetSystemLanguage(SystemLanguage::Japanese);
    ASSERT_TRUE(LaunchUntilInitialised());
    Step(2);
    EXPECT_EQ(Locale(), "en");
    EXPECT_TRUE(log().ContainsExact("Orvo->Not FirstPlayveyra: False"));
    EXPECT_FALSE(log().Contains("FirstPlayveyra True"));
    EXPECT_FALSE(log().Contains("System Language"));
}

TEST_F(StartupTest, AFirstLaunchThatWasCutShortChoosesAgain) {
    // "True" is what a first launch that did not finish leaves behind; the choice is made again
    // and the value ends as "False".
    prefs().SetString("FirstPlayveyra", "True");
    world().application().SetSystemLanguage(SystemLanguage::ChineseTraditional);
    ASSERT_TRUE(LaunchUntilInitialised());
    Step(2);
    EXPECT_EQ(Locale(), "zh-HK");
    EXPECT_EQ(prefs().GetString("FirstPlayveyra"), "False");
}

struct LanguageCase {
    SystemLanguage device;
    std::string_view locale;
    float speed;
};

// DefaultLanguageFor is static and gets the language as an argument, so a plain TEST will do.
// Languages without a locale of their own here fall to "en" at 0.75, among them plain Chinese,
// which names neither the simplified nor the traditional form.
TEST(StartupLanguageTable, DeviceLanguagesMapToLocaleAndRevealSpeed) {
    const std::vector<LanguageCase> cases = {
        {SystemLanguage::French, "fr", 0.55f},
        {SystemLanguage::Indonesian, "id", 0.55f},
        {SystemLanguage::Italian, "it", 0.55f},
        {SystemLanguage::Japanese, "ja", 0.55f},
        {SystemLanguage::Korean, "ko", 0.55f},
        {SystemLanguage::Portuguese, "pt-BR", 0.55f},
        {SystemLanguage::Russian, "ru", 0.55f},
        {SystemLanguage::Spanish, "es", 0.55f},
        {SystemLanguage::Turkish, "tr", 0.55f},
        {SystemLanguage::Ukrainian, "uk", 0.55f},
        {SystemLanguage::Vietnamese, "vi", 0.55f},
        {SystemLanguage::ChineseSimplified, "zh-CN", 0.55f},
        {SystemLanguage::ChineseTraditional, "zh-HK", 0.55f},
        {SystemLanguage::English, "en", 0.75f},
        {SystemLanguage::German, "en", 0.75f},
        {SystemLanguage::Chinese, "en", 0.75f},
        {SystemLanguage::Unknown, "en", 0.75f},
        {SystemLanguage::Thai, "en", 0.75f},
    };
    for (const LanguageCase& c : cases) {
        const auto choice = AndroidManager::DefaultLanguageFor(c.device);
        EXPECT_EQ(choice.locale, c.locale) << engine::SystemLanguageName(c.device);
        EXPECT_EQ(choice.revealSpeed, c.speed) << engine::SystemLanguageName(c.device);
    }
}

TEST_F(StartupTest, InitEngineReachedTwiceStartsTheEngineOnce) {
    engine::GameObject& platform = Launch();
    // Waits for the first start to be marked, then calls InitEngine by hand; the counts of one
    // below show that the second call did nothing more.
    ASSERT_TRUE(StepUntil([] { return AndroidManager::processInitEngine(); }, 5));
    auto* manager = platform.Find("Android")->GetComponent<AndroidManager>();
    ASSERT_NE(manager, nullptr);
    manager->InitEngine().Forget();
    ASSERT_TRUE(StepUntil([] { return ScriptEngine::Initialized(); }, 10));
    Step(2);
    EXPECT_EQ(log().Count("Orvo->InitEngine: initialising the script engine"), 1u);
    EXPECT_EQ(achievementLoads, 1);
    EXPECT_EQ(log().Count("Orvo-> FirstPlayveyra True"), 1u);
}

TEST_F(StartupTest, AnEngineAlreadyUpIsLeftAloneWithoutLanguageChoiceOrAchievementLoad) {
    // Brought up without the startup objects, so that InitEngine finds the engine running.
    auto boot = ScriptEngine::InitializeAsync(world(), DemoContent());
    ASSERT_TRUE(StepUntil([&] { return boot.IsCompleted(); }, 10));
    Launch();
    ASSERT_TRUE(StepUntil([] { return AndroidManager::processInitEngine(); }, 5));
    Step(2);
    EXPECT_TRUE(log().ContainsExact("Orvo->InitEngine: the script engine is already initialised"));
    EXPECT_FALSE(log().Contains("Orvo->InitEngine: initialising"));
    EXPECT_EQ(achievementLoads, 0);
    EXPECT_FALSE(prefs().HasKey("FirstPlayveyra"));
}

TEST_F(StartupTest, ReLoadEngineBringsTheEngineBackAfterHalfASecondWithoutRepeatingTheFirstStart) {
    ASSERT_TRUE(LaunchUntilInitialised());
    Step(2);
    int finished = 0;
    // Added after the first start, so it counts the reload alone. It captures a local and is
    // removed before the test ends.
    const auto id = ScriptEngine::AddInitializationFinishedListener([&] { ++finished; });
    AndroidManager::ReLoadEngine().Forget();
    EXPECT_TRUE(log().ContainsExact("ReLoadEngine"));
    // Just short of the half second: no restart has finished and the engine still reports itself
    // initialised.
    StepSeconds(0.45);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(ScriptEngine::Initialized());
    ASSERT_TRUE(StepUntil([&] { return finished == 1; }, 5));
    ScriptEngine::RemoveInitializationFinishedListener(id);
    EXPECT_TRUE(ScriptEngine::Initialized());
    Step(2);
    EXPECT_EQ(achievementLoads, 1);
    EXPECT_EQ(log().Count("Orvo-> FirstPlayveyra True"), 1u);
    EXPECT_EQ(service_->CallCount("loadGameData"), 1);
}

struct PlatformCase {
    const char* name;
    engine::RuntimePlatform platform;
    bool iosOn;
    bool androidOn;
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.name; }

class StartupPlatformTest : public StartupTest, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(StartupPlatformTest, OnlyThePlatformsOwnObjectIsSwitchedOn) {
    // Replaces the Android set by the base fixture, before any startup object exists.
    world().application().SetPlatform(GetParam().platform);
    engine::GameObject& platform = Launch();
    Step(3);
    EXPECT_EQ(platform.Find("iOS")->activeSelf(), GetParam().iosOn);
    EXPECT_EQ(platform.Find("Android")->activeSelf(), GetParam().androidOn);
    // The cloud download doubles as proof: it is asked for once where the Android object is on,
    // and not at all elsewhere.
    EXPECT_EQ(service_->CallCount("loadGameData"), GetParam().androidOn ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Platforms, StartupPlatformTest,
                         ::testing::Values(PlatformCase{"Android", engine::RuntimePlatform::Android, false, true},
                                           PlatformCase{"iOS", engine::RuntimePlatform::IPhonePlayer, true, false},
                                           PlatformCase{"Editor", engine::RuntimePlatform::Editor, false, false},
                                           PlatformCase{"Desktop", engine::RuntimePlatform::Desktop, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(StartupTest, ASceneCanPinThePlatformTypeAndSignInResetsTheDownloadState) {
    world().application().SetPlatform(engine::RuntimePlatform::Android);
    engine::GameObject& platform = Launch();
    // Pinned after creation but before the first step. The running platform is still Android, so
    // the object staying off shows that the pinned type wins.
    platform.GetComponent<PlatManager>()->SetPlatType(PlatType::Editor);
    Step(3);
    EXPECT_FALSE(platform.Find("Android")->activeSelf());

    // Leftovers of an earlier download, for the sign-in to clear.
    SaveData::byteList().push_back({'x'});
    SaveData::index() = 3;
    platform.Find("Android")->GetComponent<AndroidManager>()->OnGoogleLogin(true);
    EXPECT_TRUE(AndroidManager::GoogleLoginStatus());
    EXPECT_TRUE(SaveData::byteList().empty());
    EXPECT_EQ(SaveData::index(), 0);
}

}  // namespace
}  // namespace veyra
