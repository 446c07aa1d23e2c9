/*
 * Checks the language selector of the settings menu, which offers two ways to choose: four toggles
 * and a carousel of fourteen labels moved by arrows. Both end in the localization manager's
 * selected locale, and each must show what the other chose. They differ in side effects: a toggle
 * also sets the text speed and stores a preference, while an arrow changes neither. Tests that
 * need a locale in place when the menu is built select it, save the settings and relaunch.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/printers/TextPrinterManager.h"
#include "platform/script/state/StateManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "support/game/GameEngineFixture.h"
#include "text/GameSettingLanguageToggleGroup.h"

namespace veyra {
namespace {

using engine::ScriptEngine;
using nlohmann::json;

// The selector with its four toggles, their mirror row, the speed slider and the fourteen labels.
class TextLanguageTest : public testing::GameEngineFixture {
protected:
    // Builds the scene in code because the label objects and their paths come from the selector's
    // own locale list, which keeps the names in step with it. Object references are paths that
    // start at the panel's name, such as Language/Labels/ko.
    TextLanguageTest() {
        json toggles = json::array(), mirror = json::array(), labels = json::array(), chaLabels = json::array();
        json children = json::array();
        // The order matters: it gives the positions 0 to 3 that the mirror checks use, with Japan
        // last at 3. The main toggles share a group, and the mirror toggles are given none.
        for (const char* name : {"ChineseS", "ChineseHK", "English", "Japan"}) {
            children.push_back(
                {{"name", name}, {"components", json::array({{{"type", "Toggle"}, {"group", "Language"}}})}});
            toggles.push_back(std::string("Language/") + name);
            children.push_back(
                {{"name", std::string("Mirror") + name}, {"components", json::array({{{"type", "Toggle"}}})}});
            mirror.push_back(std::string("Language/Mirror") + name);
        }
        json labelObjects = json::array(), chaObjects = json::array();
        for (const auto& locale : GameSettingLanguageToggleGroup::kCarouselLocales) {
            labelObjects.push_back({{"name", std::string(locale)}});
            chaObjects.push_back({{"name", std::string(locale)}});
            labels.push_back("Language/Labels/" + std::string(locale));
            chaLabels.push_back("Language/ChaLabels/" + std::string(locale));
        }
        children.push_back({{"name", "Labels"}, {"children", labelObjects}});
        children.push_back({{"name", "ChaLabels"}, {"children", chaObjects}});
        children.push_back({{"name", "Left"}, {"components", json::array({{{"type", "Button"}}})}});
        children.push_back({{"name", "Right"}, {"components", json::array({{{"type", "Button"}}})}});
        children.push_back(
            {{"name", "Speed"},
             {"components", json::array({{{"type", "Slider"}, {"value", 0.1}}, {{"type", "MessageSpeedSlider"}}})}});
        // The group may be switched off entirely, because ten of the fourteen locales have no
        // toggle and must leave all four unticked.
        WriteScene("Language", {{"name", "Language"},
                                {"components", json::array({{{"type", "ToggleGroup"}, {"allowSwitchOff", true}},
                                                            {{"type", "GameSettingLanguageToggleGroup"},
                                                             {"toggles", toggles},
                                                             {"characterToggles", mirror},
                                                             {"textList", labels},
                                                             {"chaTextList", chaLabels},
                                                             {"button_L", "Language/Left"},
                                                             {"button_R", "Language/Right"},
                                                             {"printSpeedSlider", "Language/Speed"}}})},
                                {"children", children}});
        game["ui"]["panels"] = {"Language"};
    }

    GameSettingLanguageToggleGroup& Selector() {
        return *world().Find("/UI/Language")->GetComponent<GameSettingLanguageToggleGroup>();
    }
    engine::Toggle& Toggle(const std::string& name) {
        return *world().Find("/UI/Language/" + name)->GetComponent<engine::Toggle>();
    }
    // Both label lists must show the locale, so a carousel that updates just one of them fails
    // here.
    bool LabelShown(const std::string& locale) {
        return world().Find("/UI/Language/Labels/" + locale)->activeSelf() &&
               world().Find("/UI/Language/ChaLabels/" + locale)->activeSelf();
    }
    // Counts the first list alone; together with LabelShown, a result of 1 proves that the
    // previous label was hidden.
    int LabelsShown() {
        int n = 0;
        for (const auto& locale : GameSettingLanguageToggleGroup::kCarouselLocales)
            n += world().Find("/UI/Language/Labels/" + std::string(locale))->activeSelf() ? 1 : 0;
        return n;
    }
    // Relaunch builds a new engine, so a selected locale has to reach the settings on disk before
    // it.
    void SaveSettings() {
        auto save = ScriptEngine::GetService<engine::StateManager>()->SaveSettingsAsync();
        ASSERT_TRUE(StepUntil([&] { return save.IsCompleted(); }, 2));
    }
    static std::string Selected() { return ScriptEngine::GetService<engine::LocalizationManager>()->SelectedLocale(); }
};

// The locale is restored from the saved settings, so this covers the selector's state as the menu
// is built, before any press.
TEST_F(TextLanguageTest, ALocaleOutsideTheFourShowsItsLabelAndNoToggle) {
    StartEngine();
    SelectLocale("ko");
    SaveSettings();
    Relaunch();
    Step();
    for (const char* name : {"ChineseS", "ChineseHK", "English", "Japan"}) EXPECT_FALSE(Toggle(name).isOn()) << name;
    EXPECT_EQ(Selector().lanIndex, 10);
    EXPECT_TRUE(LabelShown("ko"));
    EXPECT_EQ(LabelsShown(), 1);
}

TEST_F(TextLanguageTest, TheArrowsWrapAndSelectTheLabelsLocaleWithoutTouchingSpeedOrPreference) {
    StartEngine();
    SelectLocale("it");
    SaveSettings();
    Relaunch();
    Step();
    // This is the last of the fourteen positions, so the next press to the right has to wrap to
    // zh-CN at the front.
    EXPECT_EQ(Selector().lanIndex, 13);
    world().Find("/UI/Language/Right")->GetComponent<engine::Button>()->onClick.Invoke();
    Step();
    EXPECT_TRUE(LabelShown("zh-CN"));
    EXPECT_EQ(LabelsShown(), 1);
    EXPECT_EQ(Selected(), "zh-CN");
    // Two presses without a frame between them must both count: from zh-CN back round to it, then
    // to fr at 12.
    world().Find("/UI/Language/Left")->GetComponent<engine::Button>()->onClick.Invoke();
    world().Find("/UI/Language/Left")->GetComponent<engine::Button>()->onClick.Invoke();
    Step();
    EXPECT_EQ(Selected(), "fr");
    EXPECT_EQ(Selector().lanIndex, 12);
    // Landing on zh-CN, which has a toggle, must not store the preference or apply a toggle's
    // speed; 0.5 is neither of the speeds that the toggle test expects.
    EXPECT_FALSE(world().preferences().HasKey("languague"));
    EXPECT_FLOAT_EQ(ScriptEngine::GetService<engine::TextPrinterManager>()->BaseRevealSpeed(), 0.5f);
}

// The cases run in one session, so each must also undo the one before it. Speeds differ by
// language: 0.75 for English, 0.55 for Japanese and zh-HK.
TEST_F(TextLanguageTest, AToggleSelectsItsLanguageSpeedPreferenceAndMirrorRow) {
    StartEngine();
    Step();
    struct Case {
        const char* toggle;
        const char* locale;
        const char* name;
        float speed;
        int mirror;
    };
    EXPECT_TRUE(Toggle("English").isOn());  // the source locale is selected at first
    for (const Case c : {Case{"Japan", "ja", "Japan", 0.55f, 3}, Case{"English", "en", "English", 0.75f, 2},
                         Case{"ChineseHK", "zh-HK", "ChineseHK", 0.55f, 1}}) {
        Toggle(c.toggle).SetIsOn(true);
        Step();
        EXPECT_EQ(Selected(), c.locale);
        EXPECT_FLOAT_EQ(ScriptEngine::GetService<engine::TextPrinterManager>()->BaseRevealSpeed(), c.speed) << c.toggle;
        EXPECT_EQ(world().preferences().GetString("languague"), c.name);
        const char* mirrors[] = {"MirrorChineseS", "MirrorChineseHK", "MirrorEnglish", "MirrorJapan"};
        // Checks all four mirrors, so the one for the previous case must have gone off as well.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Toggle(mirrors[i]).isOn(), i == c.mirror) << c.toggle << " " << i;
    }
    // Switching a toggle off changes nothing.
    Toggle("ChineseHK").SetIsOn(false);
    Step();
    // The locale stays although no toggle is ticked now, so the off event must not be taken for a
    // choice.
    EXPECT_EQ(Selected(), "zh-HK");
    // The other values of the enumeration set locale and speed but have no toggle to mirror.
    Selector().OnValueChange(true, Language::ru);
    Step();
    EXPECT_EQ(Selected(), "ru");
    // The preference is stored even for a language without a toggle, and the mirror of the last
    // ticked one is cleared.
    EXPECT_EQ(world().preferences().GetString("languague"), "ru");
    EXPECT_FALSE(Toggle("MirrorChineseHK").isOn());
}

// With 日本語 ticked the carousel read "English": it was set from the locale only when the menu was
// built. Each way now follows the other.
TEST_F(TextLanguageTest, TheCarouselAndTheTogglesFollowEachOther) {
    StartEngine();
    Step();
    ASSERT_TRUE(LabelShown("en"));
    Toggle("Japan").SetIsOn(true);
    Step();
    EXPECT_TRUE(LabelShown("ja"));
    EXPECT_EQ(LabelsShown(), 1);
    // Ticking moved the carousel's index along with its labels, so the arrows below count from
    // Japanese and not from English.
    EXPECT_EQ(Selector().lanIndex, 3);

    // Steps a frame after the click, so the checks see toggles and labels once they have settled.
    const auto press = [&](const char* arrow) {
        world().Find(std::string("/UI/Language/") + arrow)->GetComponent<engine::Button>()->onClick.Invoke();
        Step();
    };
    press("Right");  // "id" has no toggle
    EXPECT_EQ(Selected(), "id");
    // MirrorJapan is in the list because the mirror row has to clear together with the main
    // toggles.
    for (const char* name : {"ChineseS", "ChineseHK", "English", "Japan", "MirrorJapan"})
        EXPECT_FALSE(Toggle(name).isOn()) << name;
    press("Left");
    // From id at 4 the two presses pass ja at 3 and stop at en, 2.
    press("Left");  // back past 日本語 to English
    EXPECT_EQ(Selected(), "en");
    EXPECT_TRUE(Toggle("English").isOn());
    EXPECT_TRUE(Toggle("MirrorEnglish").isOn());
    EXPECT_FALSE(Toggle("Japan").isOn());
    // Ticked by an arrow, a toggle still leaves the speed and the preference as its own tap set them.
    EXPECT_EQ(world().preferences().GetString("languague"), "Japan");
    // English ticked by hand would have set 0.75, so 0.55 shows that the value from the Japan tick
    // is still in force.
    EXPECT_FLOAT_EQ(ScriptEngine::GetService<engine::TextPrinterManager>()->BaseRevealSpeed(), 0.55f);
}

}  // namespace
}  // namespace veyra
