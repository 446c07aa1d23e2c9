/*
 * Covers which locales are offered, how one is selected, and how the choice survives a restart. A
 * selection stores the new locale, runs the locale-change tasks such as reloading texts, and then
 * notifies its listeners. Most tests go through the engine and the fixture's files; the last two
 * build a manager directly, so that they can add tasks that wait or fail.
 */
#include <gtest/gtest.h>

#include "LocalizationFixture.h"
#include "platform/async/FrameWait.h"

namespace engine {
namespace {

using testing::LocalizationFixture;

class LocalizationManagerTest : public LocalizationFixture {};

// The configuration lists just ja and zh-CN; the source locale is put in front of them and names
// no default, so it is also the one selected.
TEST_F(LocalizationManagerTest, LocalesComeFromTheConfigurationWithTheSourceFirst) {
    StartEngine();
    EXPECT_EQ(localization().AvailableLocales(), (std::vector<std::string>{"en", "ja", "zh-CN"}));
    EXPECT_EQ(localization().SourceLocale(), "en");
    EXPECT_EQ(localization().SelectedLocale(), "en") << "the default is the source locale";
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(LocalizationManagerTest, SelectingALocaleReloadsTextsBeforeNotifying) {
    StartEngine();
    std::vector<std::string> seen;
    int textReloads = 0;
    // Reading a text inside the listener is what proves the order: notified too early, it would
    // still record the English title.
    localization().OnLocaleChanged().AddListener(
        [&](const std::string& locale) { seen.push_back(locale + ":" + texts().GetRecordValue("Title", "UI")); });
    texts().OnManagedTextChanged().AddListener([&] { ++textReloads; });

    Select("ja");
    EXPECT_EQ(localization().SelectedLocale(), "ja");
    EXPECT_EQ(seen, (std::vector<std::string>{"ja:最後のランタン"})) << "listeners already see the new texts";
    EXPECT_EQ(textReloads, 1);

    Select("ja");
    EXPECT_EQ(seen.size(), 1u) << "selecting the selected locale changes nothing";

    log().Clear();
    // An unknown locale is refused with a log entry, and the task still completes, so Select does
    // not hang on it.
    Select("xx");
    EXPECT_EQ(localization().SelectedLocale(), "ja");
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(
        log().ContainsExact("Cannot select locale 'xx': it is not one of the available locales (en, ja, zh-CN)"));

    Select("en");
    EXPECT_EQ(seen.back(), "en:The Last Lantern");
    // Four selections were made, but two changed nothing, so the texts were reloaded twice.
    EXPECT_EQ(textReloads, 2);
}

TEST_F(LocalizationManagerTest, TheSelectionCompletesInsideTheCall) {
    // The first-run language choice starts the selection and saves the settings right after,
    // without awaiting: the save must already hold the new locale.
    StartEngine();
    // No frame is stepped between this call and the checks, so work that waited for a frame would
    // fail the test.
    auto task = localization().SelectLocaleAsync("zh-CN");
    EXPECT_TRUE(task.IsCompleted());
    StateMap settings;
    localization().SaveSettingsState(settings);
    EXPECT_EQ(
        settings.GetState<LocalizationManager::State>(StateMap::DefaultKey<LocalizationManager>())->selectedLocale,
        "zh-CN");
}

TEST_F(LocalizationManagerTest, TheSelectedLocaleIsRestoredFromTheSettingsAfterARestart) {
    StartEngine();
    Select("ja");
    StateMap settings;
    localization().SaveSettingsState(settings);
    // Through the file form, as the settings save stores it.
    const std::string saved = settings.ToJson().dump();
    ASSERT_NE(saved.find(R"("selectedLocale":"ja")"), std::string::npos) << saved;

    // The new engine comes up in the source locale, which shows that a later "ja" can come from
    // the saved settings alone.
    RestartEngine();
    ASSERT_EQ(localization().SelectedLocale(), "en");
    std::vector<std::string> changes;
    localization().OnLocaleChanged().AddListener([&](const std::string& locale) { changes.push_back(locale); });
    const auto restored = StateMap::FromJson(StateMap::Json::parse(saved));
    ASSERT_TRUE(restored);
    // Nothing is awaited or stepped after this, so the restored locale, its notification and the
    // reloaded texts must all be in place when the call returns.
    localization().LoadSettingsState(*restored);
    EXPECT_EQ(localization().SelectedLocale(), "ja");
    EXPECT_EQ(changes, (std::vector<std::string>{"ja"}));
    EXPECT_EQ(texts().GetRecordValue("Start", "UI"), "はじめる");
}

TEST_F(LocalizationManagerTest, BadOrMissingSettingsRestoreTheDefault) {
    const std::string key = StateMap::DefaultKey<LocalizationManager>();
    // A null record means that nothing was saved, and an empty message means that no log entry is
    // checked. The last record is valid JSON but a string where an object is needed.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, ""},
        {R"({"selectedLocale": "xx"})", "The saved locale 'xx' is not available any more; using 'en'"},
        {R"({"selectedLocale": 7})", "could not be read"},
        {R"("ja")", "could not be read"},
    };
    StartEngine();
    for (const auto& [record, message] : cases) {
        // Each round starts from ja, so an "en" afterwards is the result of the load and not
        // simply what was selected before. The log is cleared as well, since two cases look for
        // the same message.
        Select("ja");
        log().Clear();
        StateMap settings;
        if (record) settings.SetRaw(key, StateMap::Json::parse(record));
        localization().LoadSettingsState(settings);
        EXPECT_EQ(localization().SelectedLocale(), "en") << (record ? record : "no record");
        if (*message) {
            EXPECT_TRUE(log().Contains(message)) << message;
        }
        EXPECT_FALSE(log().HasErrors());
    }
}

TEST_F(LocalizationManagerTest, ConfigurationMistakesAreNamedAndLeftAtTheirDefaults) {
    struct Case {
        const char* section;
        // Null marks a correct configuration, for which the log must hold no errors.
        const char* message;
        std::vector<std::string> locales;
        const char* selected;
    };
    // A wrong entry costs only itself: ["ja", 3] reports index 1 and keeps ja. With source ja and
    // locales en and ja, the source moves to the front and is not listed twice, which gives ja,
    // en.
    const Case cases[] = {
        {R"("localization": [])", "/localization must be an object", {"en"}, "en"},
        {R"("localization": {"locales": "ja"})", "/localization/locales must be an array of strings", {"en"}, "en"},
        {R"("localization": {"locales": ["ja", 3]})", "/localization/locales/1 must be a string", {"en", "ja"}, "en"},
        {R"("localization": {"locales": ["../../etc"]})",
         "/localization/locales/0 '../../etc' is not a locale code",
         {"en"},
         "en"},
        {R"("localization": {"sourceLocale": 1, "locales": ["ja"]})",
         "/localization/sourceLocale must be a string",
         {"en", "ja"},
         "en"},
        {R"("localization": {"sourceLocale": "ja", "locales": ["en", "ja"], "defaultLocale": "en"})",
         nullptr,
         {"ja", "en"},
         "en"},
        {R"("localization": {"locales": ["ja"], "defaultLocale": "fr"})",
         "/localization/defaultLocale 'fr' is neither the source locale nor one of /localization/locales",
         {"en", "ja"},
         "en"},
    };
    for (const auto& c : cases) {
        // Each section is a bare key and value, so the braces make it a whole document. The file
        // no longer has the fixture's characters or its locales.
        WriteFile("game.json", std::string("{") + c.section + "}");
        log().Clear();
        StartEngine();
        EXPECT_EQ(localization().AvailableLocales(), c.locales) << c.section;
        EXPECT_EQ(localization().SelectedLocale(), c.selected) << c.section;
        if (c.message) {
            EXPECT_TRUE(log().Contains("game.json: " + std::string(c.message))) << c.section;
            // The fixture's three services are all built from the same configuration, so a check
            // made in each of them would log the mistake more than once.
            EXPECT_EQ(log().Count(c.message), 1u) << "reported once, not by every service: " << c.section;
        } else {
            EXPECT_FALSE(log().HasErrors()) << c.section;
        }
        // Frees the engine before the next round writes another file and starts again.
        ScriptEngine::Destroy();
    }
}

// A selection whose locale-change work takes frames is overtaken by a newer one.
TEST_F(LocalizationManagerTest, OnlyTheLatestOfOverlappingSelectionsNotifies) {
    LocalizationConfiguration configuration;
    configuration.locales = {"en", "ja", "ko"};
    LocalizationManager manager(configuration);
    std::vector<std::string> reloaded;
    std::vector<std::string> notified;
    // Waiting a frame keeps the first selection unfinished while the second one is made, which is
    // the overlap this test needs.
    manager.AddChangeLocaleTask([&](const std::string& locale) -> Task<> {
        co_await NextFrame();
        reloaded.push_back(locale);
    });
    manager.OnLocaleChanged().AddListener([&](const std::string& locale) { notified.push_back(locale); });

    auto first = manager.SelectLocaleAsync("ja");
    auto second = manager.SelectLocaleAsync("ko");
    // The selected locale changes inside the call, before any task has finished.
    EXPECT_EQ(manager.SelectedLocale(), "ko");
    ASSERT_TRUE(StepUntil([&] { return first.IsCompleted() && second.IsCompleted(); }, 1));
    // The overtaken selection still runs its task to the end, with its own locale; just its
    // notification is dropped.
    EXPECT_EQ(reloaded, (std::vector<std::string>{"ja", "ko"}));
    EXPECT_EQ(notified, (std::vector<std::string>{"ko"}));
}

TEST_F(LocalizationManagerTest, AFailingLocaleChangeTaskDoesNotStopTheOthers) {
    LocalizationConfiguration configuration;
    configuration.locales = {"en", "ja"};
    LocalizationManager manager(configuration);
    bool secondRan = false;
    manager.AddChangeLocaleTask([](const std::string&) -> Task<> {
        throw std::runtime_error("disk on fire");
        // Never reached, but it makes the lambda a coroutine, so the exception is carried by the
        // returned task instead of leaving the call itself.
        co_return;
    });
    // Added after the failing task, so it runs only if the failure is caught for each task
    // separately.
    manager.AddChangeLocaleTask([&](const std::string&) -> Task<> {
        secondRan = true;
        co_return;
    });
    int notified = 0;
    manager.OnLocaleChanged().AddListener([&](const std::string&) { ++notified; });
    // Neither task waits for a frame, so everything has happened by the time the call returns and
    // the checks need no step.
    manager.SelectLocaleAsync("ja").Forget();
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(log().Contains("Locale change to 'ja': a locale-change task failed: disk on fire"));
}

}  // namespace
}  // namespace engine
