/*
 * Builds a small scene in memory for several toggle counts and loads each one into the same world.
 * Three toggles must give a group with all its references set; other counts must be refused with
 * an error and leave no objects behind.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/GameBoot.h"
#include "platform/scene/SceneLoader.h"
#include "settings/GameSettingScreenModeToggleGroup.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace veyra::testing {
namespace {

// The group sets its toggles by index, one per mode: a scene that hands it another number of
// toggles is refused as it loads, so the group never reads past its three modes nor leaves one unset.
class ScreenModeTogglesTest : public engine::testing::WorldFixture {};

TEST_F(ScreenModeTogglesTest, OnlyThreeTogglesBuildTheGroup) {
    // Needed before loading, because the scene names the group's component type as text and the
    // loader must know it.
    RegisterGame();
    const engine::testing::TempDir content;
    engine::SceneLoader loader(content.path().string());
    const struct {
        int toggles;
        bool builds;
    } cases[] = {{3, true}, {2, false}, {4, false}, {0, false}};
    for (const auto& c : cases) {
        nlohmann::json paths = nlohmann::json::array();
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < c.toggles; ++i) {
            const std::string name = "T" + std::to_string(i);
            // References are paths from the scene's root object, so "Modes/T0" names the first
            // child built below.
            paths.push_back("Modes/" + name);
            children.push_back({{"name", name}, {"components", nlohmann::json::array({{{"type", "Toggle"}}})}});
        }
        nlohmann::json group = {{"type", "GameSettingScreenModeToggleGroup"}, {"toggles", paths}};
        nlohmann::json modes = {
            {"name", "Modes"}, {"components", nlohmann::json::array({group})}, {"children", children}};
        nlohmann::json scene = {{"objects", nlohmann::json::array({modes})}};
        const auto result = loader.Instantiate(world(), engine::SceneSource::FromJson(scene, "Modes"));
        EXPECT_EQ(result.ok(), c.builds) << c.toggles << " toggles: " << result.error();
        if (!c.builds) {
            // Checks the reason as well, so a scene refused for some unrelated mistake does not
            // pass.
            EXPECT_NE(result.error().find("toggles: expected an array of 3 object paths"), std::string::npos)
                << result.error();
            // A refused scene must be taken back whole, including the root that holds the group.
            EXPECT_EQ(world().Find("/Modes"), nullptr) << c.toggles;
            continue;
        }
        ASSERT_EQ(result.roots.size(), 1u);
        auto* built = result.roots[0]->GetComponent<GameSettingScreenModeToggleGroup>();
        ASSERT_NE(built, nullptr);
        for (const auto& toggle : built->toggles) EXPECT_NE(toggle.get(), nullptr);
        // Removed at once and not at the next step, since the following case expects no object at
        // "/Modes".
        world().DestroyImmediate(*result.roots[0]);
    }
}

}  // namespace
}  // namespace veyra::testing
