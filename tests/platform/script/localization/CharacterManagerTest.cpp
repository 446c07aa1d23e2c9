/*
 * Checks how a character id turns into the name shown for it, using the texts and configuration of
 * LocalizationFixture. The selected locale's text comes first, then the source locale's, then the
 * configured name, and at last the id itself. A hook can change the localized name before the
 * configuration is consulted. Configured names may be expressions, evaluated against a variable
 * store that the manager reaches through a provider.
 */
#include <gtest/gtest.h>

#include "LocalizationFixture.h"
#include "platform/script/VariableStore.h"

namespace engine {
namespace {

using testing::LocalizationFixture;

class CharacterManagerTest : public LocalizationFixture {
protected:
    // The engine has to be started first, because characters() fetches its service from it. The
    // provider belongs to that one manager, so a restarted engine comes up without it.
    void SetUp() override {
        StartEngine();
        variables.SetVariableValue("G_GuideName", "Old Tam");
        characters().SetVariableStoreProvider([this] { return &variables; });
    }
    VariableStore variables;
};

TEST_F(CharacterManagerTest, DisplayNamesComeFromTextsThenConfigurationThenTheId) {
    struct Case {
        const char* locale;
        const char* id;
        // Without a value, TryGetDisplayName finds no name and GetDisplayName is expected to give
        // the id back.
        std::optional<std::string> name;
    };
    // In the zh-CN row Morwen has no text of that locale, and the English "Morwen" wins over the
    // configured "Morwen (configured)". Stranger appears neither in the texts nor in the
    // configuration.
    const Case cases[] = {
        {"en", "Kai", "Kai the Smith"},  // CharacterNames of the source locale
        {"ja", "Morwen", "モルウェン"},  // CharacterNames of the selected locale
        {"ja", "Kai", "Kai the Smith"},  // falls back to the source locale's text
        {"zh-CN", "Morwen", "Morwen"},    {"en", "Guide", "Old Tam the Guide"},  // configured, written as an expression
        {"en", "Nameless", std::nullopt}, {"en", "Stranger", std::nullopt},
        {"en", "", std::nullopt},         {"en", "  ", std::nullopt},
    };
    for (const auto& c : cases) {
        Select(c.locale);
        EXPECT_EQ(characters().TryGetDisplayName(c.id), c.name) << c.locale << " / '" << c.id << "'";
        EXPECT_EQ(characters().GetDisplayName(c.id), c.name.value_or(c.id)) << c.id;
    }
    EXPECT_FALSE(log().HasErrors());
    EXPECT_FALSE(log().Contains("No managed text")) << "a missing character name is not worth a warning";
}

TEST_F(CharacterManagerTest, ExpressionNamesFollowTheVariables) {
    variables.SetVariableValue("G_GuideName", "Wren");
    EXPECT_EQ(characters().GetDisplayName("Guide"), "Wren the Guide") << "nothing is cached";

    // An expression that does not parse is returned with its braces, and the reason goes to the
    // log.
    EXPECT_EQ(characters().GetDisplayName("Broken"), "{1 +}") << "shown as written";
    EXPECT_TRUE(log().Contains("Display name of 'Broken' could not be evaluated: {1 +}: "));

    // An empty provider leaves nothing to evaluate against, so even a correct expression is shown
    // as written.
    characters().SetVariableStoreProvider({});
    EXPECT_EQ(characters().GetDisplayName("Guide"), "{G_GuideName + \" the Guide\"}");
    EXPECT_TRUE(log().Contains("there is no variable store to evaluate it"));
}

TEST_F(CharacterManagerTest, TheGameCanChangeDisplayNames) {
    std::vector<std::string> asked;
    // The locale is still English, so the hook is given "Kai the Smith" for Kai. Returning an
    // empty string drops that text and leads on to the configured "Kai". Guide has no text, so the
    // hook passes its empty name through and the configured expression is evaluated.
    characters().SetDisplayNameTransform([&](const std::string& id, std::string name) {
        asked.push_back(id + "=" + name);
        if (id == "Morwen") return std::string("<sprite=0>");
        if (id == "Kai") return std::string();  // cleared: the configured name takes over
        return name;
    });
    EXPECT_EQ(characters().GetDisplayName("Morwen"), "<sprite=0>");
    EXPECT_EQ(characters().GetDisplayName("Kai"), "Kai") << "the configured name, untouched by the hook";
    EXPECT_EQ(characters().GetDisplayName("Guide"), "Old Tam the Guide");
    EXPECT_EQ(asked, (std::vector<std::string>{"Morwen=Morwen", "Kai=Kai the Smith", "Guide="}))
        << "the hook sees the localized name, empty when there is none";
    EXPECT_EQ(characters().TryGetDisplayName(""), std::nullopt);
    EXPECT_EQ(asked.size(), 3u) << "a blank id never reaches the hook";
}

TEST_F(CharacterManagerTest, ConfigurationMistakesAreNamed) {
    WriteFile("game.json",
              R"({"characters": {"A": 3, "B": {"displayName": 4}, "C/D": [], "E": {"displayName": "Eve"}}})");
    // The configuration is handed to the services when the engine is built, so the rewritten file
    // needs a restart to count.
    RestartEngine();
    EXPECT_TRUE(log().Contains("game.json: /characters/A must be an object"));
    EXPECT_TRUE(log().Contains("game.json: /characters/B/displayName must be a string"));
    // A JSON pointer writes a slash inside a key as ~1, so the id "C/D" shows up as C~1D.
    EXPECT_TRUE(log().Contains("game.json: /characters/C~1D must be an object"));
    // Entries that are not objects are dropped. B is an object with a bad name, so it keeps its id
    // and loses just the name.
    EXPECT_EQ(characters().CharacterIds(), (std::vector<std::string>{"B", "E"}));
    EXPECT_EQ(characters().GetDisplayName("E"), "Eve");

    WriteFile("game.json", R"({"characters": []})");
    log().Clear();
    RestartEngine();
    EXPECT_TRUE(log().Contains("game.json: /characters must be an object of characters by id"));
}

}  // namespace
}  // namespace engine
