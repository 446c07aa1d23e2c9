/*
 * Plays short input scripts against a small UI world and checks what they press, how many frames
 * they cost and how they fail. Run parses the text and hands the steps to an InputDriver, whose
 * frame callback steps the fixture's world. On each frame the Ticker logs a numbered line, which
 * gives until and expect something to match, while FakeControls answers the questions the driver
 * asks of the game. Successive Run calls in a test share one world, so frame counts and widget
 * states carry over.
 */
#include <gtest/gtest.h>

#include "frontend/headless/InputDriver.h"
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "support/WorldFixture.h"

namespace veyra::frontend {
namespace {

using engine::GameObject;

// Logs "tick N" every frame, and what it saw of the keyboard, so log matching and key delivery show.
class Ticker : public engine::Component {
public:
    engine::KeyCode watched = engine::KeyCode::Return;
    // Stays true once set, so a test can read it after the run has moved past the key's frame.
    bool sawDownAndUpTogether = false;

protected:
    void Update() override {
        auto& input = gameObject().world().input();
        // Both edges must be seen in the same frame; a key held over a frame boundary does not
        // count.
        if (input.GetKeyDown(watched) && input.GetKeyUp(watched)) sawDownAndUpTogether = true;
        engine::Log::Info("tick " + std::to_string(gameObject().world().time().frameCount()));
    }
};

// Answers from plain fields, so a test can put the game in a given state without booting the
// script engine.
class FakeControls final : public GameControls {
public:
    std::vector<VisibleChoice> choices;
    bool blocked = false;
    bool hasInput = true;
    int backPresses = 0;

    [[nodiscard]] std::vector<VisibleChoice> VisibleChoices() const override { return choices; }
    [[nodiscard]] bool InteractionBlocked() const override { return blocked; }
    bool PressBackKey() override {
        // Reports failure without counting, as if nothing could receive the key.
        if (!hasInput) return false;
        ++backPresses;
        return true;
    }
};

class InputDriverTest : public engine::testing::WorldFixture {
protected:
    InputDriverTest() {
        canvas = &world().CreateObject("UI");
        canvas->AddComponent<engine::Canvas>();
        world().CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        ticker = &world().CreateObject("Ticker").AddComponent<Ticker>();
    }

    // A tappable widget whose rectangle is the given screen rectangle.
    template <typename T>
    T& MakeWidget(const std::string& name, engine::Rect screen, GameObject* parent = nullptr) {
        GameObject& o = world().CreateObject(name, parent ? parent : canvas);
        auto& rt = o.rectTransform();
        // With the anchors and pivot at (0, 0), the position and size below are the screen
        // rectangle itself. For example, {300, 200, 40, 20} covers x 300 to 340 and y 200 to 220.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.anchoredPosition = {screen.x, screen.y};
        rt.sizeDelta = {screen.width, screen.height};
        o.AddComponent<engine::Image>();
        return o.AddComponent<T>();
    }

    // Makes a new driver for each call on the same world. A parse error is recorded as a test
    // failure, but the steps that did parse are still run.
    InputDriverResult Run(const std::string& script) {
        const auto parsed = InputScript::Parse(script, "in.txt");
        EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors.front());
        InputDriver driver(
            world(), controls,
            {.fixedDt = frameTime,
             .label = "in.txt",
             .stepFrame = [this] { Step(); },
             .stopRequested =
                 [this] { return stopAt >= 0 && static_cast<std::int64_t>(world().time().frameCount()) >= stopAt; }});
        return driver.Run(parsed.steps);
    }

    std::uint64_t Frames() { return world().time().frameCount(); }

    GameObject* canvas = nullptr;
    Ticker* ticker = nullptr;
    FakeControls controls;
    // Frame count from which the driver is told to stop; a negative value means no stop. It is
    // compared with the world's total count, not with the frames of the current Run.
    std::int64_t stopAt = -1;
};

TEST_F(InputDriverTest, WaitAndFramesAdvanceWholeFixedFrames) {
    // 0.5 s at 60 frames a second is 30 frames, plus 7, and the two zero steps add none: 37.
    EXPECT_FALSE(Run("wait 0.5\nframes 7\nwait 0\nframes 0\n").failed);
    EXPECT_EQ(Frames(), 37u);
}

TEST_F(InputDriverTest, UntilStopsAtTheFrameTheLineAppearsAndConsumesIt) {
    ASSERT_FALSE(Run("until \"tick 5\"\n").failed);
    EXPECT_EQ(Frames(), 5u);
    // The line was used up: a second wait for the same text needs a second line, which never comes.
    const auto again = Run("until \"tick 5\" 0.1\n");
    ASSERT_TRUE(again.failed);
    EXPECT_EQ(again.message,
              "in.txt:1: until \"tick 5\" 0.1: no log line contained \"tick 5\" within 0.1 s of game time");
    // The limit of 0.1 s is 6 frames, counted on from frame 5.
    EXPECT_EQ(Frames(), 11u);
}

TEST_F(InputDriverTest, UntilSeesLinesLoggedByEarlierStepsBeforeAdvancing) {
    // "tick 2" was logged during the three frames, so until finds it in the lines not yet used and
    // spends no frame.
    ASSERT_FALSE(Run("frames 3\nuntil \"tick 2\"\n").failed);
    EXPECT_EQ(Frames(), 3u);
}

TEST_F(InputDriverTest, ExpectLooksAtEveryLineSoFarWithoutAdvancing) {
    // until has used the log up to "tick 2", yet expect still finds the older "tick 1". It does
    // not wait either, so "tick 3", due on the next frame, counts as absent.
    const auto result = Run("frames 2\nuntil \"tick 2\"\nexpect \"tick 1\"\nexpect \"tick 3\"\nframes 10\n");
    ASSERT_TRUE(result.failed);
    EXPECT_EQ(result.message, "in.txt:4: expect \"tick 3\": no log line so far contains \"tick 3\"");
    EXPECT_EQ(Frames(), 2u) << "nothing after the failed line runs";
}

TEST_F(InputDriverTest, ClickPressesButtonsAndTogglesAndStepsAFrame) {
    auto& button = MakeWidget<engine::Button>("Start", {0, 0, 100, 100});
    auto& toggle = MakeWidget<engine::Toggle>("Mute", {200, 0, 100, 100});
    int clicks = 0;
    button.onClick.AddListener([&] {
        engine::Log::Info("clicked at " + std::to_string(Frames()));
        ++clicks;
    });
    // The first frame brings the count to 1, where the click handler runs, and each click then
    // steps one frame: 1 + 1 + 1 = 3. The final until finds its line already logged. The paths
    // also show that the leading slash is optional.
    ASSERT_FALSE(Run("frames 1\nclick /UI/Start\nclick UI/Mute\nuntil \"clicked at 1\" 0.1\n").failed);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(Frames(), 3u);
}

TEST_F(InputDriverTest, ClickFailsWhereThePlayerCouldNotClick) {
    auto& button = MakeWidget<engine::Button>("Start", {0, 0, 100, 100});
    MakeWidget<engine::Image>("Picture", {0, 200, 100, 100});
    MakeWidget<engine::Button>("Hidden", {0, 400, 100, 100}).gameObject().SetActive(false);
    MakeWidget<engine::Button>("Off", {0, 600, 100, 100}).interactable = false;
    auto& grouped = MakeWidget<engine::Button>("Faded", {200, 600, 100, 100});
    // The button itself stays interactable; the group on its object is what disables it.
    grouped.gameObject().AddComponent<engine::CanvasGroup>().interactable = false;
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"click /UI/Nothing", "there is no object at /UI/Nothing"},
        {"click /UI/Hidden", "the object /UI/Hidden is inactive"},
        {"click /UI/Picture", "the object /UI/Picture has no button or toggle"},
        {"click /UI/Off", "the widget on /UI/Off is not interactable"},
        {"click /UI/Faded", "the widget on /UI/Faded is not interactable"},
    };
    for (const auto& [line, message] : cases) {
        const auto result = Run(line + "\n");
        ASSERT_TRUE(result.failed) << line;
        EXPECT_EQ(result.message, "in.txt:1: " + line + ": " + message);
    }
    // Start is active and interactable, so the block alone makes this click fail.
    controls.blocked = true;
    const auto blocked = Run("click /UI/Start\n");
    EXPECT_EQ(blocked.message, "in.txt:1: click /UI/Start: the UI is blocked, so the player could not click /UI/Start");
    EXPECT_EQ(clicks, 0);
    // Failed clicks cost no frame, so the count is still 0 after six runs.
    EXPECT_EQ(Frames(), 0u);
}

TEST_F(InputDriverTest, ChoosePicksTheNthVisibleChoice) {
    std::vector<std::string> picked;
    for (const char* summary : {"Wait with her", "Go back inside"}) {
        auto& b = MakeWidget<engine::Button>(summary, {0, 0, 10, 10});
        // summary is captured by value because the loop variable changes before the listener runs.
        b.onClick.AddListener([&picked, summary] { picked.emplace_back(summary); });
        controls.choices.push_back({summary, &b});
    }
    // Choices are numbered from 1, so this takes the second entry of the list.
    ASSERT_FALSE(Run("choose 2\n").failed);
    EXPECT_EQ(picked, std::vector<std::string>{"Go back inside"});
    EXPECT_EQ(Frames(), 1u);

    EXPECT_EQ(Run("choose 3\n").message, "in.txt:1: choose 3: only 2 choices are visible");
    controls.choices.clear();
    EXPECT_EQ(Run("choose 1\n").message, "in.txt:1: choose 1: no choices are visible");
}

TEST_F(InputDriverTest, TapGoesThroughTheEventSystemAtTheObjectsCentre) {
    auto& button = MakeWidget<engine::Button>("Small", {300, 200, 40, 20});
    // Shares the edge x = 340 with Small, whose centre is (320, 210). A tap that lands too far
    // right presses this one and fails the test.
    MakeWidget<engine::Button>("Beside", {340, 200, 40, 20}).onClick.AddListener([] {
        ADD_FAILURE() << "wrong button";
    });
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    ASSERT_FALSE(Run("tap /UI/Small\n").failed);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Frames(), 2u) << "down on one frame, up on the next";

    // Created without a parent, so no canvas can place it on screen.
    GameObject& loose = world().CreateObject("Loose");
    (void)loose;
    EXPECT_EQ(Run("tap /Loose\n").message,
              "in.txt:1: tap /Loose: the object /Loose is under no canvas, so it is nowhere on screen");
}

TEST_F(InputDriverTest, DragMovesTheSliderAlongItsTrack) {
    auto& slider = MakeWidget<engine::Slider>("Volume", {100, 100, 400, 40});
    slider.SetMinValue(0);
    slider.SetMaxValue(10);
    std::vector<float> seen;
    slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // Goes from value 2 to value 10 in 0.1 s, which is 6 frames at 60 a second, enough for values
    // in between to be reported.
    ASSERT_FALSE(Run("drag /UI/Volume 2 10 0.1\n").failed);
    EXPECT_FLOAT_EQ(slider.value(), 10);
    ASSERT_GE(seen.size(), 3u) << "the value moves during the drag, not only at the end";
    // The press already moves the slider to the start value, so the first change heard is about 2.
    EXPECT_NEAR(seen.front(), 2, 0.05);

    auto& reversed = MakeWidget<engine::Slider>("Reversed", {100, 300, 400, 40});
    // In this direction values grow towards the left, so the driver must mirror the positions:
    // 0.25 lies three quarters of the way across from the left.
    reversed.SetDirection(engine::SliderDirection::RightToLeft);
    // A duration of 0 must still bring the slider to its end value.
    ASSERT_FALSE(Run("drag /UI/Reversed 1 0.25 0\n").failed);
    EXPECT_NEAR(reversed.value(), 0.25, 1e-3);

    EXPECT_EQ(Run("drag /UI/Volume 0 11 0\n").message,
              "in.txt:1: drag /UI/Volume 0 11 0: the slider on /UI/Volume goes from 0 to 10, not to 11");
    // Something on top takes the press: the drag cannot reach the slider, and the run says so.
    MakeWidget<engine::Image>("Cover", {0, 0, 1000, 1000});
    // The first drag left the slider at 10. Asking for 0 makes a drag that did not arrive show up
    // as a difference between the wanted and the actual value.
    EXPECT_EQ(
        Run("drag /UI/Volume 10 0 0\n").message,
        "in.txt:1: drag /UI/Volume 10 0 0: the slider on /UI/Volume ended at 10, not 0 (is something covering it?)");
}

TEST_F(InputDriverTest, KeyIsPressedAndReleasedWithinOneFrame) {
    ticker->watched = engine::KeyCode::P;
    // Press and release fall in one frame, and a second frame follows so that the game also sees
    // the key up.
    ASSERT_FALSE(Run("key P\n").failed);
    EXPECT_TRUE(ticker->sawDownAndUpTogether);
    EXPECT_EQ(Frames(), 2u) << "the press frame and one with the key up";
}

TEST_F(InputDriverTest, PointerDownAndUpDriveTheEventSystem) {
    auto& button = MakeWidget<engine::Button>("Start", {0, 0, 100, 100});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    // Six commands take one frame each. The second press is at (500, 500), outside the button's
    // 100 by 100 square, so there is still one click.
    ASSERT_FALSE(Run("pointer 50 50\ndown\nup\npointer 500 500\ndown\nup\n").failed);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Frames(), 6u);
}

TEST_F(InputDriverTest, BackGoesToTheGameAndFailsWithoutAnInputService) {
    ASSERT_FALSE(Run("back\nback\n").failed);
    EXPECT_EQ(controls.backPresses, 2);
    // Each back takes two frames.
    EXPECT_EQ(Frames(), 4u);
    controls.hasInput = false;
    EXPECT_EQ(Run("back\n").message, "in.txt:1: back: there is no input service to deliver the back key to");
}

TEST_F(InputDriverTest, QuitEndsTheRunAndTheRestIsNotPlayed) {
    // quit asks the application to stop, steps no frame and drops the steps after it, so the
    // expect cannot fail the run.
    ASSERT_FALSE(Run("frames 2\nquit\nexpect \"never logged\"\n").failed);
    EXPECT_TRUE(world().application().quitRequested());
    EXPECT_EQ(Frames(), 2u);
}

TEST_F(InputDriverTest, AStopInsideUntilIsAFailureButElsewhereEndsQuietly) {
    stopAt = 4;
    // The wait alone would last 600 frames; the stop cuts it short at frame 4 and that is no
    // failure.
    EXPECT_FALSE(Run("wait 10\nexpect \"never logged\"\n").failed) << "the run ended before the expect";
    EXPECT_EQ(Frames(), 4u);
    stopAt = 8;
    // "tick 20" would come at frame 20, but the stop at frame 8 is first. An until promises that
    // its line appears, so being cut off counts as a failure.
    EXPECT_EQ(Run("until \"tick 20\"\n").message,
              "in.txt:1: until \"tick 20\": the run ended before a log line contained \"tick 20\"");
    EXPECT_EQ(Frames(), 8u);
}

}  // namespace
}  // namespace veyra::frontend
