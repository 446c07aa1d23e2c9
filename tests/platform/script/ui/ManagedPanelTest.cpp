/*
 * Drives a panel's show and hide changes frame by frame and compares three views of each change:
 * the canvas group's alpha and interaction flags, the panel's own Visible state, and the result of
 * the returned task. Visible and the flags switch as soon as a change starts, while alpha moves
 * over the following frames, so many checks sit right after a call with no Step between. Later
 * tests cover the order of notifications, the selected object held by the event system, and a
 * panel destroyed in mid-fade.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiServiceFixture.h"
#include "platform/async/CancellationTokenSource.h"
#include "platform/core/Input.h"
#include "platform/ui/EventSystem.h"

namespace engine::testing {
namespace {

class ManagedPanelTest : public UiServiceFixture {
protected:
    ManagedPanelTest() { eventSystem = &world().CreateObject("EventSystem").AddComponent<EventSystem>(); }

    // The fade time is set after the panel exists, so it governs only changes requested from here
    // on.
    RecordingPanel& MakeFadingPanel(float seconds) {
        RecordingPanel& panel = MakePanel<RecordingPanel>("Panel");
        panel.fadeTime = seconds;
        return panel;
    }
    static float Alpha(ManagedPanel& panel) { return panel.canvasGroup().alpha; }

    EventSystem* eventSystem = nullptr;
};

TEST_F(ManagedPanelTest, TakesOrAddsOneCanvasGroupAndAppliesTheStartVisibility) {
    for (const bool visibleOnStart : {false, true}) {
        for (const bool hadGroup : {false, true}) {
            GameObject& object = world().CreateObject("Panel");
            if (hadGroup) object.AddComponent<CanvasGroup>();
            RecordingPanel* panel = nullptr;
            {
                // The start visibility has to be set before the panel activates. The guard holds
                // activation back until the closing brace, and the checks below then pass without
                // a single frame being stepped.
                const World::ActivationGuard guard(world());
                panel = &object.AddComponent<RecordingPanel>();
                panel->visibleOnStart = visibleOnStart;
            }
            // An assertion, not an expectation, because the next line dereferences the group. It
            // also catches a second group being added beside one that was already there.
            ASSERT_EQ(object.GetComponents<CanvasGroup>().size(), 1u);
            const CanvasGroup& group = *object.GetComponent<CanvasGroup>();
            EXPECT_EQ(panel->Visible(), visibleOnStart);
            EXPECT_EQ(group.alpha, visibleOnStart ? 1.0f : 0.0f);
            EXPECT_EQ(group.interactable, visibleOnStart);
            EXPECT_EQ(group.blocksRaycasts, visibleOnStart);
        }
    }
}

TEST_F(ManagedPanelTest, FadesInOverItsFadeTimeAndCompletesWhenTheFadeEnds) {
    RecordingPanel& panel = MakeFadingPanel(0.5f);
    auto show = panel.ChangeVisibilityAsync(true);
    EXPECT_TRUE(panel.Visible()) << "visible from the start of the change";
    EXPECT_TRUE(panel.canvasGroup().interactable);
    EXPECT_TRUE(panel.canvasGroup().blocksRaycasts);

    float last = Alpha(panel);
    EXPECT_EQ(last, 0.0f);
    const int fadeFrames = 30;  // 0.5 s at 60 frames a second
    // Checks frames 1 to 29, where alpha must rise strictly and stay below 1; frame 30 is the
    // first allowed to reach it.
    for (int frame = 1; frame < fadeFrames; ++frame) {
        Step();
        EXPECT_GT(Alpha(panel), last) << "frame " << frame;
        EXPECT_LT(Alpha(panel), 1.0f) << "frame " << frame;
        EXPECT_FALSE(show.IsCompleted()) << "frame " << frame;
        last = Alpha(panel);
    }
    Step();
    EXPECT_EQ(Alpha(panel), 1.0f);
    // The task is given one more frame after alpha arrives, so the test does not fix whether it
    // completes on frame 30 or 31.
    Step();
    EXPECT_TRUE(show.IsSucceeded());
}

TEST_F(ManagedPanelTest, AnExplicitDurationWinsAndZeroIsInstant) {
    RecordingPanel& panel = MakeFadingPanel(5.0f);
    auto show = panel.ChangeVisibilityAsync(true, 0.1f);
    // 0.1 s is about 6 frames and the limit about 12, so falling back to the panel's own 5 s would
    // run out of time here.
    EXPECT_TRUE(StepUntil([&] { return show.IsCompleted(); }, 0.2));
    EXPECT_EQ(Alpha(panel), 1.0f);

    auto hide = panel.ChangeVisibilityAsync(false, 0.0f);
    EXPECT_TRUE(hide.IsSucceeded()) << "no fade, nothing to wait for";
    EXPECT_EQ(Alpha(panel), 0.0f);
    EXPECT_FALSE(panel.canvasGroup().blocksRaycasts);
}

TEST_F(ManagedPanelTest, ANewerChangeSupersedesTheFadeInFlight) {
    RecordingPanel& panel = MakeFadingPanel(1.0f);
    auto show = panel.ChangeVisibilityAsync(true);
    StepSeconds(0.25);
    const float midway = Alpha(panel);
    ASSERT_GT(midway, 0.0f);
    ASSERT_LT(midway, 1.0f);

    auto hide = panel.ChangeVisibilityAsync(false);
    // One frame is enough to tell a fade from a jump: alpha must already be below its midway value
    // but not yet at 0.
    Step();
    EXPECT_TRUE(show.IsSucceeded()) << "the older change ends, it is not left hanging";
    EXPECT_LT(Alpha(panel), midway) << "fades down from where it was, without a jump";
    EXPECT_GT(Alpha(panel), 0.0f);
    EXPECT_FALSE(panel.Visible());

    // The hide takes the full 1 s fade time even though it starts part way down, so the limit is
    // set a little above that.
    EXPECT_TRUE(StepUntil([&] { return hide.IsCompleted(); }, 1.1));
    EXPECT_TRUE(hide.IsSucceeded());
    EXPECT_EQ(Alpha(panel), 0.0f);
}

// A command that shows a panel with its own token and then completes cancels that token while the
// fade is still running; the panel must still end up fully shown (or fully hidden).
TEST_F(ManagedPanelTest, CancellingEndsTheWaitButTheFadeRunsToItsEnd) {
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show ? "show" : "hide");
        RecordingPanel& panel = MakeFadingPanel(1.0f);
        if (!show) {
            // Hiding needs a panel that is already shown. A zero duration takes effect inside the
            // call, so the task can be dropped and alpha checked at once.
            panel.ChangeVisibilityAsync(true, 0.0f).Forget();
            ASSERT_EQ(Alpha(panel), 1.0f);
        }
        CancellationTokenSource cancel;
        // An empty duration means the panel's own fade time, here 1 s; only the token differs from
        // a plain change.
        auto change = panel.ChangeVisibilityAsync(show, std::nullopt, cancel.Token());
        // Lets the fade get under way first, since a token cancelled before the start refuses the
        // change altogether.
        Step();
        cancel.Cancel();
        Step();
        EXPECT_TRUE(change.IsCanceled());
        // Longer than the whole 1 s fade, so whatever remained after the cancel has had time to
        // finish.
        StepSeconds(1.1);
        EXPECT_EQ(Alpha(panel), show ? 1.0f : 0.0f);
        EXPECT_EQ(panel.Visible(), show);
    }
}

TEST_F(ManagedPanelTest, AChangeCancelledBeforeItStartsChangesNothing) {
    RecordingPanel& panel = MakeFadingPanel(1.0f);
    panel.ChangeVisibilityAsync(true, 0.0f).Forget();

    CancellationTokenSource already;
    already.Cancel();
    auto refused = panel.ChangeVisibilityAsync(false, std::nullopt, already.Token());
    // Checked without a Step: the refusal is already known when the call returns.
    EXPECT_TRUE(refused.IsCanceled());
    EXPECT_TRUE(panel.Visible()) << "a change cancelled before it starts changes nothing";
}

TEST_F(ManagedPanelTest, NotifiesEachChangeOnceAtItsStartAfterTheHook) {
    RecordingPanel& panel = MakeFadingPanel(0.5f);
    std::vector<float> alphaSeen;
    (void)panel.onVisibilityChanged.AddListener([&](bool visible) {
        journal.push_back(std::string("event:") + (visible ? "1" : "0"));
        alphaSeen.push_back(panel.canvasGroup().alpha);
    });
    panel.Show();
    // A repeated Show is no change, so the journal below holds one hook entry and one event for
    // both calls.
    panel.Show();
    // Outlasts the 0.5 s fade, so the hide starts from full opacity and its listener sees exactly
    // 1.
    StepSeconds(1);
    panel.Hide();
    StepSeconds(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Panel:visible:1", "event:1", "Panel:visible:0", "event:0"}));
    EXPECT_EQ(alphaSeen, (std::vector<float>{0.0f, 1.0f})) << "raised before the fade moves";
}

TEST_F(ManagedPanelTest, SelectsItsFocusObjectWhenShownAndLetsGoWhenHidden) {
    RecordingPanel& panel = MakeFadingPanel(0.0f);
    GameObject& button = world().CreateObject("Start", &panel.gameObject());
    panel.focusObject = &button;
    Step();  // the event system becomes current in its first frame
    panel.Show();
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), &button);
    panel.Hide();
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr);
}

TEST_F(ManagedPanelTest, ItsOwnFrameWorkGivesTheFocusBackOnANavigationKeyOnlyWhileShown) {
    RecordingPanel& panel = MakeFadingPanel(0.0f);
    GameObject& button = world().CreateObject("Start", &panel.gameObject());
    panel.focusObject = &button;
    Step();
    PressKey(KeyCode::DownArrow);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr) << "hidden: nothing";

    panel.Show();
    // Show has already selected the button, so the selection is cleared to prove that the key
    // press, not the show, brings it back.
    eventSystem->SetSelectedGameObject(nullptr);
    Step();
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr) << "no key, no change";
    PressKey(KeyCode::DownArrow);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), &button);
}

TEST_F(ManagedPanelTest, APanelFreedMidFadeEndsItsChangeQuietly) {
    RecordingPanel& panel = MakeFadingPanel(1.0f);
    auto show = panel.ChangeVisibilityAsync(true);
    Step(3);
    // About 3 of 60 fade frames have run, so the change is still pending when its panel goes. It
    // must end as succeeded, not cancelled or left open, and log no error.
    world().Destroy(panel.gameObject());
    Step(3);
    EXPECT_TRUE(show.IsSucceeded());
    EXPECT_FALSE(log().HasErrors());
}

}  // namespace
}  // namespace engine::testing
