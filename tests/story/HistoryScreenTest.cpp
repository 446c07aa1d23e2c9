/*
 * Fills the demo's history panel with lines, opens it and checks its layout, scrolling and ways of
 * closing, mostly by measuring rectangles on screen. Print and Open prepare the panel; Entries,
 * Scroll and Screen then read the views back. The tests rely on entries being listed oldest first,
 * so front is the oldest and back the newest, and on offset 0 meaning that the newest line sits on
 * the window's bottom edge, with larger offsets reaching further back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/script/backlog/BacklogPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "saves/VellAndroidHelper.h"
#include "story/BacklogMessageUI.h"
#include "story/BacklogScreen.h"
#include "story/ControlPanel.h"
#include "story/DemoEngineFixture.h"

namespace veyra::testing {
namespace {

// The demo's history screen, filled with printed lines and opened as the control panel opens it.
class HistoryScreenTest : public DemoEngineFixture {
protected:
    engine::BacklogPanel& History() { return Panel<engine::BacklogPanel>(); }
    // Even entries have no name and odd ones belong to Kai, so both kinds are laid out. The number
    // goes into the text: Print(3) ends its lines with 0, 1 and 2.
    void Print(int count, const std::string& text = "A line of the story") {
        for (int i = 0; i < count; ++i)
            History().AddMessage(
                {i % 2 ? "Kai" : "", i % 2 ? "Kai" : "", text + " " + std::to_string(i), {}, "Test", i});
    }
    // Duration 0 shows the panel without a fade, and the steps run before a test measures
    // anything.
    void Open() {
        History().ChangeVisibilityAsync(true, 0.0f).Forget();
        Step(2);
    }
    std::vector<BacklogMessageUI*> Entries() {
        std::vector<BacklogMessageUI*> views;
        for (auto* view : History().gameObject().GetComponentsInChildren<BacklogMessageUI>()) views.push_back(view);
        return views;
    }
    BacklogScroll& Scroll() { return *History().gameObject().GetComponentInChildren<BacklogScroll>(); }
    static engine::Rect Screen(const engine::Component& c) { return *engine::ScreenRect(c.gameObject()); }
};

TEST_F(HistoryScreenTest, EntriesAreWideEnoughToReadStackedNewestLowestAndDoNotOverlap) {
    const std::string longLine =
        "Morwen: For a light to come through the trees. It comes every year, on the last night before the festival, "
        "and "
        "it has never once been late";
    Print(3);
    History().AddMessage({"Morwen", "Morwen", longLine, {}, "Test", 9});
    Open();
    const auto views = Entries();
    ASSERT_EQ(views.size(), 4u);
    const engine::Rect window = Screen(Scroll());
    // The ceiling for the next entry. It starts one pixel above the window's top as tolerance,
    // then becomes the lower edge of the entry just checked, since screen y grows upwards.
    float above = window.y + window.height + 1;
    for (const BacklogMessageUI* view : views) {
        const engine::Rect text = Screen(*view->messageText);
        EXPECT_GT(text.width, window.width * 0.6f) << view->messageText->text;
        // As tall as its wrapped text: nothing piled on the next entry.
        EXPECT_GE(engine::LocalRect(view->messageText->gameObject()).height + 0.5f,
                  view->messageText->preferredHeight());
        const engine::Rect entry = Screen(*view);
        EXPECT_LE(entry.y + entry.height, above) << "each entry below the one before it";
        above = entry.y;
    }
    EXPECT_NEAR(Screen(*views.back()).y, window.y, 1.0f) << "the newest entry stands on the bottom edge";
    EXPECT_GT(Screen(*views.back()).height, Screen(*views.front()).height) << "the long line wraps onto more lines";
}

TEST_F(HistoryScreenTest, ScrollsBackToTheOldestAndOpensAgainAtTheNewest) {
    Print(60);
    Open();
    BacklogScroll& scroll = Scroll();
    ASSERT_GT(scroll.maxOffset(), 0.0f) << "sixty lines are more than the window holds";
    const engine::Rect window = Screen(scroll);
    // Measured anew on each call, because the entry moves with every scroll.
    const auto oldest = [&] { return Screen(*Entries().front()); };
    EXPECT_GT(oldest().y, window.y + window.height) << "the oldest start outside the window, above it";

    PressKey(engine::KeyCode::UpArrow);
    Step();
    EXPECT_FLOAT_EQ(scroll.offset(), scroll.keyStep);
    world().input().QueueScroll(2);
    Step();
    EXPECT_FLOAT_EQ(scroll.offset(), scroll.keyStep + 2 * scroll.wheelStep) << "the wheel turned up reads back";
    world().input().QueueScroll(-2);
    Step();
    EXPECT_FLOAT_EQ(scroll.offset(), scroll.keyStep);
    scroll.ScrollBy(1e6f);
    Step();
    EXPECT_FLOAT_EQ(scroll.offset(), scroll.maxOffset()) << "never past the oldest";
    EXPECT_NEAR(oldest().y + oldest().height, window.y + window.height, 1.0f) << "the oldest at the top";

    // A drag upwards brings the newer lines back.
    const engine::Rect middle = window;
    PointerAt({middle.x + middle.width / 2, middle.y + middle.height / 2});
    PointerDown();
    Step();
    for (int i = 0; i < 10; ++i) {
        // Ten moves of 20 px lift the pointer 200 px in all. The check after release asks only for
        // a drop of more than 100, so it does not depend on the exact ratio of drag to offset.
        PointerAt({middle.x + middle.width / 2, middle.y + middle.height / 2 + 20.0f * static_cast<float>(i + 1)});
        Step();
    }
    PointerUp();
    Step();
    EXPECT_LT(scroll.offset(), scroll.maxOffset() - 100);

    // Closed while still scrolled back, so the zero offset after reopening shows that the old
    // position is not carried over.
    History().ChangeVisibilityAsync(false, 0.0f).Forget();
    Step();
    Open();
    EXPECT_FLOAT_EQ(scroll.offset(), 0.0f);
    EXPECT_NEAR(Screen(*Entries().back()).y, window.y, 1.0f);
}

TEST_F(HistoryScreenTest, TheCloseButtonTheBackKeyAndTheHistoryButtonCloseIt) {
    Print(2);
    auto& controls = Panel<ControlPanel>();
    controls.SetState(1, 1);
    // Each row closes the panel in its own way after the history button has opened it; in the last
    // row the same button is pressed twice, so it has to work as a toggle.
    const struct {
        const char* how;
        std::function<void()> close;
    } cases[] = {
        {"close button", [&] { History().gameObject().GetComponentInChildren<BacklogCloseButton>()->Click(); }},
        {"back key", [] { VellAndroidHelper::OnBackPressed.Invoke(); }},
        {"history button", [&] { controls.historyButton->Click(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        controls.historyButton->Click();
        StepSeconds(0.6);
        ASSERT_TRUE(History().Visible());
        c.close();
        // Waits past the fade, since the alpha check below needs the hide to have finished, not
        // just begun.
        StepSeconds(0.6);
        EXPECT_FALSE(History().Visible());
        EXPECT_FLOAT_EQ(History().canvasGroup().alpha, 0.0f);
    }
    VellAndroidHelper::OnBackPressed.Invoke();
    Step();
    EXPECT_FALSE(History().Visible()) << "a back press with the history closed does not open it";
}

}  // namespace
}  // namespace veyra::testing
