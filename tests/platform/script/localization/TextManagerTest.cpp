/*
 * Checks how texts are found for the selected locale and how they reach a label. Most tests start
 * the engine on the fixture's content, switch locale with Select and then read through the text
 * service, through LocalizableText, or through a provider component that writes a Text. Lookups
 * try the selected locale first and the source locale 'en' next. A file a test writes itself has
 * to be on disk before the StartEngine, Reload or Select call that should see it. The text id
 * tests need no engine and so use no fixture.
 */
#include <gtest/gtest.h>

#include "LocalizationFixture.h"
#include "platform/script/localization/LocalizableText.h"
#include "platform/script/localization/ManagedTextProvider.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

using testing::LocalizationFixture;

class TextManagerTest : public LocalizationFixture {};

TEST_F(TextManagerTest, TextsFallBackToTheSourceLocaleThenToEmpty) {
    StartEngine();
    Select("ja");
    struct Case {
        const char* key;
        const char* expected;
    };
    // Each row takes another route: 'Title' is found in ja, 'Quit' is missing there and comes from
    // en, and 'Nowhere' is in neither, which gives an empty text.
    const Case cases[] = {
        {"Title", "最後のランタン"},               // translated (file with BOM and CR LF)
        {"Quit", "Quit game"},                     // only in the source locale, blanks trimmed
        {"Credits", "Made by\nthe lantern crew"},  // escapes
        {"Extra", "日本語だけ"},                   // only in the selected locale
        {"Nowhere", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(texts().GetRecordValue(c.key, "UI"), c.expected) << c.key;
    EXPECT_EQ(texts().GetRecordValue("Title", "NoSuchCategory"), "");
    (void)texts().GetRecordValue("Nowhere", "UI");
    // 'Nowhere' has now been looked up twice, once in the loop and once just above, so a count of
    // 1 shows that the warning is not repeated.
    EXPECT_EQ(log().Count("No managed text 'Nowhere' in category 'UI' for locale 'ja' or the source locale 'en'"), 1u)
        << "warned once per key";
    EXPECT_EQ(log().Count("No managed text 'Title' in category 'NoSuchCategory'"), 1u);
    // A missing text is worth a warning but must not count as an error.
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(TextManagerTest, GetAllMergesTheLocaleOverTheSourceInFileOrder) {
    StartEngine();
    Select("ja");
    // The keys of the source file come first, in its order and with ja values where they exist;
    // 'Extra', which only ja has, follows at the end.
    const std::vector<ManagedTextRecord> expected{{"Title", "最後のランタン"},
                                                  {"Start", "はじめる"},
                                                  {"Quit", "Quit game"},
                                                  {"Credits", "Made by\nthe lantern crew"},
                                                  {"Extra", "日本語だけ"}};
    EXPECT_EQ(texts().GetAll("UI"), expected);
    EXPECT_EQ(texts().Categories(), (std::vector<std::string>{"CharacterNames", "UI"}))
        << "script translations are not categories";
    EXPECT_TRUE(texts().GetAll("Nothing").empty());
}

TEST_F(TextManagerTest, AMalformedFileIsReportedByFileAndLineAndTheRestLoads) {
    WriteFile("text/en/Broken.txt",
              "Good: first\n"
              "this line has no colon\n"
              ": no key\n"
              "two words: value\n"
              "Good: second\n"
              "Last: kept\n");
    StartEngine();
    const std::vector<std::string> expectedErrors{
        "Managed text: text/en/Broken.txt:2: expected 'key: value', found 'this line has no colon'",
        "Managed text: text/en/Broken.txt:3: the key before ':' is empty",
        "Managed text: text/en/Broken.txt:4: the key 'two words' contains a blank; keys are single words",
    };
    EXPECT_EQ(log().Messages(LogLevel::Error), expectedErrors);
    EXPECT_TRUE(log().ContainsExact(
        "Managed text: text/en/Broken.txt:5: the key 'Good' was already given on line 1; this later value is used"));
    EXPECT_EQ(texts().GetRecordValue("Good", "Broken"), "second");
    EXPECT_EQ(texts().GetRecordValue("Last", "Broken"), "kept");
    EXPECT_EQ(texts().GetRecordValue("Title", "UI"), "The Last Lantern") << "other files are unaffected";
}

TEST_F(TextManagerTest, ReloadPicksUpEditedFiles) {
    StartEngine();
    WriteFile("text/en/UI.txt", "Title: A New Title\n");
    int changes = 0;
    // Added after the engine has started, so the count covers Reload alone, which must raise the
    // event exactly once.
    texts().OnManagedTextChanged().AddListener([&] { ++changes; });
    texts().Reload();
    EXPECT_EQ(texts().GetRecordValue("Title", "UI"), "A New Title");
    EXPECT_EQ(changes, 1);
}

TEST_F(TextManagerTest, ScriptTextsByScriptAndIdFallBackToTheSourceText) {
    StartEngine();
    const auto line = LocalizableText::FromScript("Prologue5_1", "Hello there.");
    // Translations are filed under this id, so a changed hash would make the later lookups miss;
    // the test ends here in that case.
    ASSERT_EQ(line.textId, "~693bf3cf");
    const auto untranslated = LocalizableText::FromScript("Prologue5_1", "Not translated yet.");
    // Holds no text of its own, unlike the FromScript values, so what it shows has to come from a
    // lookup.
    const auto byIdOnly = LocalizableText::FromId("Prologue5_1", "~c65b3e09");
    const auto otherScript = LocalizableText::FromScript("Chapter9", "Nobody translated me.");

    EXPECT_EQ(line.ToString(), "Hello there.") << "the source locale shows the script's own text";
    EXPECT_EQ(byIdOnly.ToString(), "Press it again!") << "known by id: the source locale's document";
    EXPECT_EQ(otherScript.ToString(), "Nobody translated me.");

    Select("ja");
    EXPECT_EQ(line.ToString(), "こんにちは。");
    EXPECT_EQ(byIdOnly.ToString(), "もう一度押して！");
    EXPECT_EQ(texts().GetScriptText("Prologue5_1", "~c65b3e09"), "もう一度押して！");
    EXPECT_EQ(untranslated.ToString(), "Not translated yet.");
    EXPECT_EQ(otherScript.ToString(), "Nobody translated me.") << "a script without translations is not an error";

    // No zh-CN translation turns up for this id, so the lookup goes on to the source locale's
    // document.
    Select("zh-CN");
    EXPECT_EQ(byIdOnly.ToString(), "Press it again!");
    // The id is well formed but unknown everywhere, and the caller passes no fallback: the result
    // is empty and the miss is logged below error level.
    EXPECT_EQ(texts().GetScriptText("Prologue5_1", "~00000000"), "");
    EXPECT_TRUE(log().Contains("No text '~00000000' of script 'Prologue5_1' for locale 'zh-CN'"));
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(TextManagerTest, ScriptTextsKnownByIdAskTheSourceProvider) {
    StartEngine();
    // A text known by id alone has no source text to fall back on, so the provider is asked.
    // nullopt means it does not know the id, and the text then stays empty, as in the second
    // check.
    texts().SetScriptSourceProvider([](const std::string& script, const std::string& id) -> std::optional<std::string> {
        if (script == "Chapter2" && id == "~12345678") return std::string("From the script itself.");
        return std::nullopt;
    });
    EXPECT_EQ(LocalizableText::FromId("Chapter2", "~12345678").ToString(), "From the script itself.");
    EXPECT_EQ(LocalizableText::FromId("Chapter2", "~87654321").ToString(), "");
}

TEST_F(TextManagerTest, TheScriptTextTransformSeesEveryResolvedText) {
    StartEngine();
    texts().SetScriptTextTransform([](std::string text) {
        // The search resumes at the place just replaced. It ends because the replacement does not
        // contain the name; in 'Morwen and QMorwen' the second match is found inside a longer word
        // as well.
        for (auto at = text.find("Morwen"); at != std::string::npos; at = text.find("Morwen", at))
            text.replace(at, 6, "███");
        return text;
    });
    WriteFile("text/ja/Scripts/Chapter3.txt", "~0000000a: Morwen はここにいる\n");
    Select("ja");
    EXPECT_EQ(LocalizableText::FromId("Chapter3", "~0000000a").ToString(), "███ はここにいる") << "a translation";
    EXPECT_EQ(LocalizableText::FromScript("Chapter3", "Morwen and QMorwen").ToString(), "███ and Q███")
        << "a source text";
    // An empty function takes the transform away again, so the name shows unchanged.
    texts().SetScriptTextTransform({});
    EXPECT_EQ(LocalizableText::FromScript("Chapter3", "Morwen").ToString(), "Morwen");
}

TEST_F(TextManagerTest, AScriptNameThatLeavesTheContentIsRefused) {
    WriteFile("../Scripts/Secret.txt", "~00000001: secret\n");
    StartEngine();
    Select("ja");
    // The name climbs upwards with '..', so it is refused and the third argument comes back
    // instead of a looked up text.
    EXPECT_EQ(texts().GetScriptText("../../Scripts/Secret", "~00000001", "fallback"), "fallback");
    EXPECT_TRUE(log().Contains("Script texts of '../../Scripts/Secret' cannot be looked up"));
}

TEST(LocalizableTextTest, TextIdsAreStable) {
    // Computed once by hand with FNV-1a 32-bit over script + "\n" + text; translations depend on
    // these never changing.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Test", "Hello there.", "~8444798d"},
        {"Prologue5_1", "Hello there.", "~693bf3cf"},
        {"Prologue5_1", "再按一次！", "~28902a9d"},
        {"Chapter1", "Line one\nLine two", "~e774927b"},
        {"", "", "~0f0c6cdd"},
    };
    for (const auto& [script, text, id] : cases) {
        EXPECT_EQ(LocalizableText::MakeTextId(script, text), id) << script << " / " << text;
        EXPECT_TRUE(LocalizableText::IsTextId(id));
    }
    // An id is '~' and exactly eight lowercase hex digits. Each entry breaks that once: nothing at
    // all, no digits, no '~', capitals, seven digits, nine digits, and a 'g'.
    for (const char* notAnId : {"", "~", "c65b3e09", "~C65B3E09", "~c65b3e0", "~c65b3e091", "~c65b3e0g"})
        EXPECT_FALSE(LocalizableText::IsTextId(notAnId)) << notAnId;
}

TEST(LocalizableTextTest, WithoutATextServiceTheSourceTextIsShown) {
    EXPECT_EQ(LocalizableText::FromScript("Any", "Plain words.").ToString(), "Plain words.");
}

// A provider that changes its text before it is shown, as the game's name erasure does.
class ShoutingProvider : public ManagedTextProvider {
protected:
    // Gets the newly resolved text on each apply, not the label's current one, so the marks do not
    // pile up when the locale changes.
    std::string PrepareText(std::string text) override { return text + "!"; }
};

class ManagedTextProviderTest : public LocalizationFixture {
protected:
    // Leaves `label` on the Text of the newest object. With `active` false a test can set more
    // fields, such as the target, before the provider first applies its text.
    template <typename Provider = ManagedTextProvider>
    Provider& AddLabel(const std::string& key, bool active = true) {
        // Fields bound before the object wakes, as the scene loader does.
        GameObject& object = world().CreateObject("Label_" + key);
        // Switched off before the components are added, so the provider is not enabled while its
        // category and key are still empty.
        object.SetActive(false);
        label = &object.AddComponent<Text>();
        auto& provider = object.AddComponent<Provider>();
        provider.category = "UI";
        provider.key = key;
        object.SetActive(active);
        return provider;
    }
    // Borrowed: the component belongs to the object in the world.
    Text* label = nullptr;
};

TEST_F(ManagedTextProviderTest, AppliesItsTextOnEnableAndOnEveryLocaleChange) {
    StartEngine();
    auto& provider = AddLabel("Title");
    std::vector<std::string> shown;
    // The first text was applied inside AddLabel, before this listener existed, which is why 'The
    // Last Lantern' is missing from `shown` at the end.
    provider.onTextChanged.AddListener([&](const std::string& text) { shown.push_back(text); });
    EXPECT_EQ(label->text, "The Last Lantern");

    Select("ja");
    EXPECT_EQ(label->text, "最後のランタン");

    provider.key = "Start";  // as a hover trigger does: new key, then off and on again
    provider.SetEnabled(false);
    provider.SetEnabled(true);
    EXPECT_EQ(label->text, "はじめる");

    provider.SetEnabled(false);
    Select("en");
    EXPECT_EQ(label->text, "はじめる") << "a disabled provider does not follow";
    // Enabling catches up with the locale that was selected in the meantime.
    provider.SetEnabled(true);
    EXPECT_EQ(label->text, "Start");
    // Three entries and no more: the switch to en raised nothing while the provider was off.
    EXPECT_EQ(shown, (std::vector<std::string>{"最後のランタン", "はじめる", "Start"}));
}

TEST_F(ManagedTextProviderTest, TheGameCanChangeTheTextBeforeItIsShown) {
    StartEngine();
    AddLabel<ShoutingProvider>("Start");
    EXPECT_EQ(label->text, "Start!");
    Select("ja");
    EXPECT_EQ(label->text, "はじめる!");
}

TEST_F(ManagedTextProviderTest, AProviderEnabledBeforeTheEngineFollowsItAcrossReloads) {
    AddLabel("Title");
    EXPECT_EQ(label->text, "") << "nothing to show before the engine is up";
    StartEngine();
    EXPECT_EQ(label->text, "The Last Lantern");

    // The game reloads the engine with the label still on screen: the old services are gone.
    RestartEngine();
    // The label can only turn Japanese if the provider has attached itself to the new text
    // service.
    Select("ja");
    EXPECT_EQ(label->text, "最後のランタン");
    ScriptEngine::Destroy();
    label->gameObject().SetActive(false);  // removing its listener must not touch the destroyed service
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(ManagedTextProviderTest, ATargetElsewhereIsUpdatedAndAGoneOneIsNotReplaced) {
    StartEngine();
    GameObject& elsewhere = world().CreateObject("Elsewhere");
    auto& other = elsewhere.AddComponent<Text>();
    auto& provider = AddLabel("Title", false);
    provider.target = &other;
    provider.gameObject().SetActive(true);
    EXPECT_EQ(other.text, "The Last Lantern");
    EXPECT_EQ(label->text, "") << "the target replaces the label on the same object";
    world().Destroy(elsewhere);
    // Runs a frame after Destroy, so the provider meets a target that is already gone when the
    // locale changes.
    Step();
    Select("ja");
    EXPECT_EQ(label->text, "") << "with its target gone no other label is written";
    // The provider still resolves and remembers its text although there is no label to write to.
    EXPECT_EQ(provider.appliedText(), "最後のランタン");
}

TEST_F(ManagedTextProviderTest, WithoutCategoryOrKeyTheLabelIsLeftAlone) {
    StartEngine();
    auto& provider = AddLabel("", false);
    // Set before the object wakes, so any write by the provider, even of an empty text, would
    // show.
    label->text = "as designed";
    provider.gameObject().SetActive(true);
    EXPECT_EQ(label->text, "as designed");
    // Refresh returns false when there is no text to apply; here the category is set and the key
    // is empty.
    EXPECT_FALSE(provider.Refresh());
}

}  // namespace
}  // namespace engine
