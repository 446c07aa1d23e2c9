/*
 * Checks the two halves of working a panel by typed commands. PanelItems walks a panel's object
 * tree for widgets that can be used and DescribePanel prints them as a numbered menu, while
 * PanelCommandLine picks command lines out of a stream of keys and hands back the keys that are
 * not part of one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/headless/PanelControls.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/WorldFixture.h"

namespace veyra::frontend {
namespace {

class PanelControlsTest : public engine::testing::WorldFixture {
protected:
    // The order of creation is the order of the menu: Return, ScreenMode/Window, MusicVolume.
    // Locked cannot be interacted with and Hidden is inactive, so neither may appear or use up a
    // number, and MusicVolume is 3 rather than 5.
    PanelControlsTest() {
        panel = &world().CreateObject("Settings");
        auto& ret = world().CreateObject("Return", panel);
        ret.AddComponent<engine::Button>();
        world().CreateObject("Label", &ret).AddComponent<engine::Text>().text = "Back to the title";
        auto& locked = world().CreateObject("Locked", panel);
        locked.AddComponent<engine::Button>().interactable = false;
        auto& hidden = world().CreateObject("Hidden", panel);
        hidden.AddComponent<engine::Button>();
        hidden.SetActive(false);
        auto& group = world().CreateObject("ScreenMode", panel);
        world().CreateObject("Window", &group).AddComponent<engine::Toggle>().SetIsOn(true);
        auto& volume = world().CreateObject("MusicVolume", panel);
        volume.AddComponent<engine::Slider>().SetValue(0.8f);
    }
    engine::GameObject* panel = nullptr;
};

TEST_F(PanelControlsTest, TheMenuListsUsableWidgetsInTreeOrderWithTheirState) {
    const auto items = PanelItems(*panel);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "Return");
    // A widget deeper in the tree is named by its path below the panel, so toggles in different
    // groups can be told apart.
    EXPECT_EQ(items[1].name, "ScreenMode/Window");
    EXPECT_EQ(items[2].kind, PanelItemKind::Slider);
    const std::string menu = DescribePanel(*panel, items);
    EXPECT_NE(menu.find("[Settings]"), std::string::npos);
    // The name comes from the button's own object, the quoted text from the Text on its child.
    EXPECT_NE(menu.find("1) Return  \"Back to the title\""), std::string::npos) << menu;
    EXPECT_NE(menu.find("2) [x] ScreenMode/Window"), std::string::npos) << menu;
    EXPECT_NE(menu.find("3) MusicVolume = 0.80 (0.00 to 1.00)"), std::string::npos) << menu;
    EXPECT_EQ(menu.find("Locked"), std::string::npos);
    EXPECT_EQ(menu.find("Hidden"), std::string::npos);
}

TEST_F(PanelControlsTest, CommandLinesAreCollectedBetweenAColonAndEnter) {
    PanelCommandLine line;
    std::vector<std::string> lines;
    // The colon starts a command and the s before it is handed back. "3 0." stays in the
    // collector, and the next call completes it to "3 0.5".
    EXPECT_EQ(line.Feed("s:3 0.", lines), "s");
    EXPECT_TRUE(line.Collecting());
    // In ":9\x7f2" the delete key removes the 9, so the second command is "2"; the q before it is
    // outside a command and is handed back. The literal is split because a hex escape would
    // swallow the 2 after it.
    EXPECT_EQ(line.Feed("5\rq:9\x7f"
                        "2\n",
                        lines),
              "q");
    EXPECT_EQ(lines, (std::vector<std::string>{"3 0.5", "2"}));
    EXPECT_EQ(line.Feed(":oops\x1b"
                        "a",
                        lines),
              "a");  // Escape drops the line
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace veyra::frontend
