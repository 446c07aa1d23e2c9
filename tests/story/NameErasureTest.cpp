/*
 * Checks how Morwen's name is struck out once the variable EraseName is exactly "True". Speaker
 * labels lose only the form of the current text language and get a sprite tag in its place, while
 * script lines lose the forms of all the languages tried and get three blocks. The tests change
 * the variable or the locale and simply ask for the text again.
 */
#include <gtest/gtest.h>

#include "platform/script/localization/CharacterManager.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/localization/TextManager.h"
#include "story/DemoEngineFixture.h"
#include "story/NameErasure.h"

namespace veyra::testing {
namespace {

TEST(NameFormsTest, AnEmptyFormIsSkippedNeverUsedAsAPattern) {
    // The empty form is dropped and its neighbour kept, so parsing still succeeds. As a pattern,
    // an empty string would match at every position of a text.
    const auto forms = NameErasure::ParseForms(
        R"({"forms": [{"name": "", "locales": ["en"]}, {"name": "Morwen", "locales": ["en"]}]})", "HeroineNames.json");
    ASSERT_TRUE(forms) << forms.message();
    ASSERT_EQ(forms->size(), 1u);
    EXPECT_EQ(forms->front().name, "Morwen");
    // A name of the wrong type fails the whole parse, where an empty one is only passed over.
    EXPECT_FALSE(NameErasure::ParseForms(R"({"forms": [{"name": 3}]})", "HeroineNames.json"));
}

class NameErasureTest : public DemoEngineFixture {
protected:
    void Locale(const std::string& locale) {
        auto select = Service<engine::LocalizationManager>().SelectLocaleAsync(locale);
        ASSERT_TRUE(StepUntil([&] { return select.IsCompleted(); }, 2));
    }
    std::string Label(const std::string& id) { return Service<engine::CharacterManager>().GetDisplayName(id); }
    std::string Line(const std::string& text) {
        return Service<engine::TextManager>().GetScriptText("Test", "~none", text);
    }
};

TEST_F(NameErasureTest, OnlyTheExactSwitchStrikesHerNameOut) {
    for (const char* value : {"False", "true", "TRUE", ""}) {
        SetVariable("EraseName", value);
        EXPECT_EQ(Label("Morwen"), "Morwen") << value;
        EXPECT_EQ(Line("Morwen waits."), "Morwen waits.") << value;
    }
    SetVariable("EraseName", "True");
    EXPECT_EQ(Label("Morwen"), "<sprite=0>");
    EXPECT_EQ(Line("Morwen waits."), "███ waits.");
}

TEST_F(NameErasureTest, LabelsLoseTheirLanguagesFormAndLinesLoseEveryForm) {
    SetVariable("EraseName", "True");
    const struct {
        const char* locale;
        const char* label;  // of "Morwen"
    } cases[] = {{"en", "<sprite=0>"}, {"ja", "<sprite=0>"}, {"zh-CN", "<sprite=0>"}};
    for (const auto& c : cases) {
        Locale(c.locale);
        EXPECT_EQ(Label("Morwen"), c.label) << c.locale;
        EXPECT_EQ(Label("Kai"), Service<engine::CharacterManager>().GetDisplayName("Kai")) << c.locale;
        // QMorwen turns into Q███, so a form is struck inside a longer word as well.
        EXPECT_EQ(Line("Morwen, 莫雯! QMorwen, モーウェン"), "███, ███! Q███, ███") << c.locale;
    }
    // A language without a form of her name keeps the configured display name on her label.
    Locale("ko");
    EXPECT_EQ(Label("Morwen"), "Morwen");
    // Someone else's label is untouched, even when it holds her name.
    EXPECT_EQ(NameErasure::EraseMorwenAuthorName("Kai", "Kai and Morwen"), "Kai and Morwen");
    Locale("en");
    // The id PrincessMorwen counts as hers too, and only the name within the label is replaced.
    EXPECT_EQ(NameErasure::EraseMorwenAuthorName("PrincessMorwen", "Princess Morwen"), "Princess <sprite=0>");
    // Under en the Japanese form stays, which a line would have lost.
    EXPECT_EQ(NameErasure::EraseMorwenAuthorName("Morwen", "モーウェン (Morwen)"), "モーウェン (<sprite=0>)");
}

}  // namespace
}  // namespace veyra::testing
