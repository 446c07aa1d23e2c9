/*
 * Tests the repeated-press panel on its own, without the engine's services or a backlog. Each test
 * starts a wait with StartGame, clicks the button and steps a frame so that the waiting task can
 * notice. A second listener on the same button stands for the scene's wiring and shows that the
 * panel removes only its own handler.
 */
#include <gtest/gtest.h>

#include "platform/async/CancellationTokenSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "story/PointUI.h"
#include "story/StoryFixture.h"

namespace veyra::testing {
namespace {

class PointUITest : public StoryFixture {
protected:
    void SetUp() override {
        auto& panel = Child(Canvas(), "Point");
        point = &panel.AddComponent<PointUI>();
        auto& buttonObject = Child(panel, "Button");
        button = &buttonObject.AddComponent<engine::Button>();
        text = &Child(buttonObject, "Label").AddComponent<engine::Text>();
        point->button = button;
        point->buttonText = text;
        // Wired by the scene: must survive whatever the presses do.
        button->onClick.AddListener([this] { ++sceneClicks; });
        point->Show();  // as the command does; a hidden panel takes no presses
        Step();
    }

    PointUI* point = nullptr;
    engine::Button* button = nullptr;
    engine::Text* text = nullptr;
    int sceneClicks = 0;
};

TEST_F(PointUITest, TheLastPressEndsTheWaitAndOnlyThePanelsOwnHandlerGoes) {
    text->fontSize = 40;
    auto wait = point->StartGame("Call her name", 3, 0.5f, false);
    button->Click();
    button->Click();
    Step();
    EXPECT_FALSE(wait.IsCompleted());
    button->Click();
    Step();
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_EQ(point->currentCount, 3);
    // Shown again so that the fourth press reaches the button. It raises the scene's count to 4
    // while the panel's stays at 3.
    point->Show();
    Step();
    button->Click();  // after the end: counted by nobody but the scene
    EXPECT_EQ(point->currentCount, 3);
    EXPECT_EQ(sceneClicks, 4);
    // Without a backlog panel the label does not grow.
    EXPECT_FLOAT_EQ(text->fontSize, 40);
}

TEST_F(PointUITest, ResetPutsTheLabelBackAndOnePressIsEnough) {
    // A count of 0 behaves like 1: it still waits for one press instead of completing at once.
    for (const int count : {1, 0}) {
        // The previous round ended the game, so the panel is shown again before the next press.
        point->Show();
        Step();
        text->fontSize = 150;
        auto wait = point->StartGame("Call", count, 0.5f, true);
        EXPECT_FLOAT_EQ(text->fontSize, 80);
        button->Click();
        Step();
        EXPECT_TRUE(wait.IsCompleted()) << count;
    }
}

TEST_F(PointUITest, ACancelledWaitStopsCountingAndLetsGoOfItsHandler) {
    engine::CancellationTokenSource cancel;
    auto wait = point->StartGame("Call", 3, 0.5f, false, cancel.Token());
    cancel.Cancel();
    Step();
    EXPECT_TRUE(wait.IsCompleted());
    // The scene's listener still hears this press, so a count of 0 means that the panel's handler
    // is gone, not that the button is dead.
    button->Click();
    EXPECT_EQ(point->currentCount, 0);
    EXPECT_EQ(sceneClicks, 1);
}

}  // namespace
}  // namespace veyra::testing
