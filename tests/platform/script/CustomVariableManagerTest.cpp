/*
 * Checks how script variables are declared from the configuration, how bad declarations are
 * reported, and how values pass through saving, resetting and loading. Each test builds managers
 * straight from a small piece of JSON. Values are set and read as text throughout, whatever JSON
 * type declared them.
 */
#include <gtest/gtest.h>

#include "platform/script/CustomVariableManager.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

class CustomVariableManagerTest : public testing::WorldFixture {
protected:
    // The argument is raw JSON text placed after the "variables" key, so it can be an object, an
    // array or a deliberately wrong value such as a bare string. Text that is not valid JSON makes
    // parse throw.
    static EngineConfiguration Config(const char* variables) {
        EngineConfiguration config;
        config.json = nlohmann::json::parse(std::string("{\"variables\": ") + variables + "}");
        return config;
    }
};

TEST_F(CustomVariableManagerTest, DeclaresFromTheConfigurationInBothForms) {
    CustomVariableManager byObject(world(),
                                   Config(R"({"G_END1": "False", "EraseName": "\"\"", "score": 3, "seen": true})"));
    EXPECT_EQ(byObject.GetVariableValue("G_END1"), "False");
    EXPECT_TRUE(byObject.VariableExists("EraseName"));
    EXPECT_EQ(byObject.GetVariableValue("score"), "3");
    EXPECT_EQ(byObject.GetVariableValue("seen"), "True");
    // The value is evaluated, not stored as text: with a = 2, "a + 1" gives 3. The list form
    // matters here, since nlohmann::json sorts object keys and would lose the written order.
    CustomVariableManager byList(world(), Config(R"([{"name": "a", "value": "2"}, {"name": "b", "value": "a + 1"}])"));
    EXPECT_EQ(byList.GetVariableValue("b"), "3") << "declared in order, later ones see earlier ones";
}

TEST_F(CustomVariableManagerTest, BadDeclarationsAreReportedWithTheirPath) {
    // The first three cases have the wrong shape and are reported by JSON path. The last has a
    // valid shape but a name that cannot be declared, so it is reported by name.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"a": [1]})", "/variables/a must be a string, a number or a boolean"},
        {R"([{"value": "1"}])", "/variables/0 must be an object with a string \"name\""},
        {R"("x")", "/variables must be an object or an array"},
        {R"({"bad name": "1"})", "variable 'bad name' could not be declared"},
    };
    for (const auto& [text, message] : cases) {
        // Cleared for each case, so an error logged by an earlier one cannot satisfy the check at
        // the end of the loop.
        log().Clear();
        CustomVariableManager manager(world(), Config(text));
        ASSERT_FALSE(manager.configurationProblems().empty()) << text;
        EXPECT_NE(manager.configurationProblems()[0].find(message), std::string::npos)
            << manager.configurationProblems()[0];
        EXPECT_TRUE(log().HasErrors());
    }
}

TEST_F(CustomVariableManagerTest, GlobalsGoToTheGlobalSaveAndSurviveAReset) {
    CustomVariableManager manager(world(), Config(R"({"G_END2": "False", "score": "0"})"));
    manager.SetVariableValue("G_END2", "True");
    manager.SetVariableValue("score", "9");
    StateMap global;
    StateMap game;
    manager.SaveGlobalState(global);
    manager.SaveGameState(game);
    // The reset comes after both saves, so the maps still hold True and 9. In this manager the
    // score drops back to 0 while the global keeps its value.
    manager.ResetService();
    EXPECT_EQ(manager.GetVariableValue("G_END2"), "True");
    EXPECT_EQ(manager.GetVariableValue("score"), "0");

    CustomVariableManager fresh(world(), Config(R"({"G_END2": "False", "score": "0"})"));
    fresh.LoadGlobalState(global);
    // The values are read straight after the call without waiting, so the load has to be complete
    // when it returns.
    auto load = fresh.LoadGameStateAsync(game);
    EXPECT_EQ(fresh.GetVariableValue("G_END2"), "True");
    EXPECT_EQ(fresh.GetVariableValue("score"), "9");
    fresh.LoadGlobalState(StateMap{});
    EXPECT_EQ(fresh.GetVariableValue("G_END2"), "False") << "a global save without the record restores the defaults";
}

}  // namespace
}  // namespace engine
