/*
 * Checks that the buttons a player could press right now become a numbered menu, and that typing a
 * number presses the right one. Entries reads the menu afresh from the world, while a PanelMenu
 * object remembers the last one it was given. Update must therefore run before Pick, and it calls
 * back only when there is a different menu to show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/headless/PanelMenu.h"
#include "platform/script/ui/UIManager.h"
#include "story/ControlPanel.h"
#include "support/GameFixture.h"
#include "title/ThanksList.h"
#include "title/TitleMenu.h"

namespace veyra::frontend {
namespace {

class PanelMenuTest : public veyra::testing::GameFixture {
protected:
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (const auto& entry : PanelMenu::Entries(world())) out.push_back(entry.label);
        return out;
    }
    // Being visible is not enough: the UI manager must also have stopped blocking input, or a
    // press would be lost. The extra 0.4 seconds lets the panel settle. A failed ASSERT leaves
    // only this helper, and the test goes on.
    void ShowAndWait(engine::ManagedPanel& panel) {
        panel.Show();
        ASSERT_TRUE(StepUntil(
            [&] {
                return panel.Visible() && !engine::ScriptEngine::GetService<engine::UIManager>()->InteractionBlocked();
            },
            5));
        StepSeconds(0.4);
    }
};

TEST_F(PanelMenuTest, TheFrontmostModalPanelsButtonsAreTheMenu) {
    StartEngine();
    EXPECT_TRUE(Labels().empty()) << "nothing can be pressed before a panel is shown";
    ShowAndWait(Panel<TitleMenu>());
    const std::vector<std::string> title{"Continue", "New game", "Settings", "Gallery", "Movies", "Thanks", "Exit"};
    EXPECT_EQ(Labels(), title);
    EXPECT_EQ(PanelMenu::Texts(world()), std::vector<std::string>{"Veyra"}) << "the texts besides the buttons' labels";
    // 24 characters reach just into the second entry: 11 for "1) Continue", 3 for the separator
    // and 10 for "2) New gam".
    EXPECT_EQ(PanelMenu::Describe(PanelMenu::Entries(world())).substr(0, 24), "1) Continue | 2) New gam");
    ShowAndWait(Panel<ThanksList>());
    const auto thanks = Labels();
    EXPECT_EQ(std::count(thanks.begin(), thanks.end(), "Return"), 1);
    EXPECT_EQ(std::count(thanks.begin(), thanks.end(), "Continue"), 0) << "the title behind cannot be reached";
    Panel<ThanksList>().Hide();
    StepSeconds(0.4);
    EXPECT_EQ(Labels(), title);
}

TEST_F(PanelMenuTest, APickPressesTheButtonShownAndIsRefusedOutOfRange) {
    StartEngine();
    ShowAndWait(Panel<TitleMenu>());
    PanelMenu menu;
    std::string shown;
    menu.Update(world(), false, [&](const auto& entries) { shown = PanelMenu::Describe(entries); });
    EXPECT_NE(shown.find("6) Thanks"), std::string::npos);
    // Numbers start at 1 and the title has seven buttons, so 0 and 8 are the nearest wrong numbers
    // on either side. Number 6 is Thanks.
    EXPECT_FALSE(menu.Pick(0));
    EXPECT_FALSE(menu.Pick(8));
    EXPECT_TRUE(menu.Pick(6));
    StepSeconds(0.5);
    EXPECT_TRUE(Panel<ThanksList>().Visible());
    shown.clear();
    // The flag says that choices are visible. The thanks list is a new menu, but with the flag set
    // it is not shown and Pick refuses even a number it has.
    menu.Update(world(), true, [&](const auto& entries) { shown = PanelMenu::Describe(entries); });
    EXPECT_TRUE(shown.empty()) << "while choices are visible, digits belong to them";
    EXPECT_FALSE(menu.Pick(1));
    // The first update shows the thanks list, the second is covered by choices, and the third
    // finds the menu already shown, which makes one call in all.
    int shows = 0;
    menu.Update(world(), false, [&](const auto&) { ++shows; });
    menu.Update(world(), true, [&](const auto&) { ++shows; });
    menu.Update(world(), false, [&](const auto&) { ++shows; });
    EXPECT_EQ(shows, 1) << "a menu the choices covered is the same menu after them";
}

TEST_F(PanelMenuTest, WhenTheEngineBuildsTheTitleAgainTheDigitsPressItsNewButtons) {
    // The story's return to the title reloads the engine: the same menu, new objects.
    StartEngine();
    ShowAndWait(Panel<TitleMenu>());
    PanelMenu menu;
    int shows = 0;
    menu.Update(world(), false, [&](const auto&) { ++shows; });
    engine::ScriptEngine::Destroy();
    Step();
    StartEngine();
    ShowAndWait(Panel<TitleMenu>());
    // The labels are the same as before, so there is nothing to show again. The update is still
    // needed: the buttons behind the old entries went with the old engine, and Pick has to press
    // the new ones.
    menu.Update(world(), false, [&](const auto&) { ++shows; });
    EXPECT_EQ(shows, 1) << "the menu on screen still reads right";
    EXPECT_TRUE(menu.Pick(6));
    StepSeconds(0.5);
    EXPECT_TRUE(Panel<ThanksList>().Visible());
}

TEST_F(PanelMenuTest, WithoutAModalPanelTheInGameButtonsAreListed) {
    StartEngine();
    // The two arguments set the History and the Settings button. Only the first is left in a state
    // that can be pressed.
    Panel<ControlPanel>().SetState(ControlPanel::kShown, ControlPanel::kGreyed);
    EXPECT_EQ(Labels(), std::vector<std::string>{"History"}) << "a greyed-out button cannot be pressed";
}

}  // namespace
}  // namespace veyra::frontend
