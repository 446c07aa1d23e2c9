/*
 * Runs story choice commands against the demo's handler panels and checks which buttons appear,
 * which choice is reported and which script a pick would run. The first test builds a command
 * alone, without the engine; the others boot the demo content, play lines or execute commands,
 * then inspect or click the buttons. A pick travels from the click through the panel to the
 * manager's onChoiceSelected event, which ListenForPicks records, so it has to be called before
 * the clicks. The last test covers a button that must be pressed several times.
 */
#include <gtest/gtest.h>

#include "platform/async/CancellationTokenSource.h"
#include "platform/script/backlog/BacklogPanel.h"
#include "platform/script/choices/ChoiceHandlerButton.h"
#include "platform/script/choices/ChoiceHandlerManager.h"
#include "platform/script/input/InputManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "story/CustomAddChoice.h"
#include "story/CustomChoiceHandlerPanel.h"
#include "story/DemoEngineFixture.h"
#include "story/PointUI.h"
#include "story/ShowChoiceHandler.h"

namespace veyra::testing {
namespace {

TEST(CustomChoiceScriptTest, PickingRunsTheAssignmentThenOneJumpThenTheLines) {
    // A goto wins over a gosub when both are given, and a set assignment comes before the jump.
    // The do text is split at commas and its pieces trimmed: "  @Wait 1 , ,Kai: Oh. " gives "@Wait
    // 1", an empty piece that stays as a blank line, and "Kai: Oh.".
    const struct {
        std::vector<std::pair<const char*, const char*>> params;
        std::string script;
        bool autoPlay;
    } cases[] = {
        {{{"goto", "Road.End"}, {"gosub", "Side"}}, "@Goto Road.End", false},
        {{{"set", "waited = true"}, {"goto", "Road"}}, "@SetCustomVariable \"waited = true\"\n@Goto Road", false},
        {{{"goto", ".Door"}}, "@Goto .Door", false},
        {{{"gosub", ".Side"}}, "@Gosub .Side", false},
        {{{"do", "  @Wait 1 , ,Kai: Oh. "}, {"play", "false"}}, "@Wait 1\n\nKai: Oh.", false},
        {{{"do", "@Wait 1"}}, "@Wait 1", true},
    };
    for (const auto& c : cases) {
        CustomAddChoice command;
        for (const auto& [name, value] : c.params)
            for (auto* parameter : command.parameters())
                if (parameter->name() == name) {
                    ASSERT_EQ(parameter->Assign(value, "Test"), "") << name;
                }
        EXPECT_EQ(command.OnSelectScript(), c.script);
    }
}

class CustomChoiceTest : public DemoEngineFixture {
protected:
    engine::ChoiceHandlerPanel& Handler(const std::string& id) {
        auto* handler = Service<engine::ChoiceHandlerManager>().GetHandler(id);
        EXPECT_NE(handler, nullptr) << id;
        return *handler;
    }
    // Plays the lines to their end before the extra steps: the commands complete while the fade-in
    // is still going, so a finished run alone does not mean a settled panel.
    void Add(const std::string& lines) {
        auto run = Run(lines);
        ASSERT_TRUE(StepUntil([&] { return run.IsCompleted(); }, 2));
        Step(30);  // the handler's fade-in
    }
    std::vector<std::string> picked;
    void ListenForPicks() {
        Service<engine::ChoiceHandlerManager>().onChoiceSelected.AddListener(
            [this](const engine::ChoiceState& c) { picked.push_back(c.summary); });
    }
};

// The choice commands start the handler's fade-in and complete at once; the story's `@Stop` right
// after them cancels the run's token. The handler must still end up drawn fully opaque, not stuck
// invisible while it takes taps.
TEST_F(CustomChoiceTest, TheHandlerEndsFullyShownWhenTheStoryStopsRightAfterTheChoices) {
    const struct {
        const char* handler;
        bool showLater;  // added with show:false and brought up by showChoices
    } cases[] = {{"ButtonList", false}, {"ButtonList", true}, {"AllSelect", false}, {"Vanishing", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + (c.showLater ? " by showChoices" : ""));
        auto& handler = Handler(c.handler);
        // The commands are executed directly with this token instead of through the player, so the
        // test decides the exact step at which the run is cancelled.
        engine::CancellationTokenSource run;
        CustomAddChoice add;
        ASSERT_EQ(add.HandlerId.Assign(c.handler, "Test"), "");
        ASSERT_EQ(add.ChoiceSummary.Assign("Ring the bell", "Test"), "");
        if (c.showLater) {
            ASSERT_EQ(add.ShowHandler.Assign("false", "Test"), "");
        }
        auto adding = add.ExecuteAsync(run.Token());
        ShowChoiceHandler show;
        ASSERT_EQ(show.HandlerId.Assign(c.handler, "Test"), "");
        auto showing = show.ExecuteAsync(run.Token());
        // One step puts the fade under way before the cancel; the full second afterwards leaves
        // time for it to end, so a lower alpha would mean it was cut off.
        Step();
        run.Cancel();
        StepSeconds(1);
        EXPECT_TRUE(handler.Visible());
        EXPECT_FLOAT_EQ(handler.canvasGroup().alpha, 1.0f);
        // ButtonList is used by two rows. Without this clean-up the second would start with a
        // visible handler and an old button, and could pass without its own show having worked.
        handler.ChangeVisibilityAsync(false, 0.0f).Forget();
        handler.RemoveAllChoiceButtons();
        Step();
    }
}

// Each handler's buttons stand apart, one under the other, however long a label is.
TEST_F(CustomChoiceTest, EveryHandlersButtonsStandInAColumnWithoutOverlapping) {
    for (const char* id : {"ButtonList", "AllSelect", "Vanishing"}) {
        SCOPED_TRACE(id);
        const std::string h = std::string(" handler:") + id;
        Add("@CustomChoice \"Down the stairs\"" + h + "\n@CustomChoice \"Up onto the roof\"" + h +
            "\n@CustomChoice \"Out along the long road that winds through the hills, past the river and far away from "
            "here\"" +
            h);
        const auto buttons = Handler(id).buttons();
        ASSERT_EQ(buttons.size(), 3u);
        for (std::size_t i = 1; i < buttons.size(); ++i) {
            // Screen y grows upwards and a rect's y is its lower edge, so the lower button's top
            // may touch but not pass the upper one's bottom: with the upper at y 300, a button at
            // y 200 may be at most 100 high.
            const engine::Rect above = *engine::ScreenRect(buttons[i - 1]->gameObject());
            const engine::Rect below = *engine::ScreenRect(buttons[i]->gameObject());
            EXPECT_LE(below.y + below.height, above.y) << "button " << i << " below button " << i - 1;
        }
        Handler(id).RemoveAllChoiceButtons();
        Handler(id).ChangeVisibilityAsync(false, 0.0f).Forget();
        Step();
    }
}

TEST_F(CustomChoiceTest, ALockedChoiceIsShownButCannotBePicked) {
    Add("@CustomChoice \"The sealed door\" lock:true goto:.Door\n@CustomChoice \"The road\" goto:.Road");
    auto& handler = Handler("ButtonList");
    ASSERT_EQ(handler.buttons().size(), 2u);
    EXPECT_FALSE(handler.buttons()[0]->button().IsInteractable());
    EXPECT_TRUE(handler.buttons()[0]->gameObject().activeSelf());
    EXPECT_TRUE(handler.buttons()[1]->button().IsInteractable());
    EXPECT_TRUE(log().Contains("Choice locked: The sealed door"));
    // Asks the manager by id, going past the button, so the lock has to hold for the choice itself
    // and not just for the disabled button.
    EXPECT_FALSE(
        Service<engine::ChoiceHandlerManager>().SelectChoice("ButtonList", handler.buttons()[0]->choiceState().id));
}

TEST_F(CustomChoiceTest, ShowFalseLeavesTheHandlerHiddenUntilShowChoices) {
    Add("@CustomChoice \"Later\" show:false");
    EXPECT_FALSE(Handler("ButtonList").Visible());
    EXPECT_EQ(Handler("ButtonList").buttons().size(), 1u);
    Add("@showChoices");
    EXPECT_TRUE(Handler("ButtonList").Visible());
    EXPECT_EQ(Handler("ButtonList").buttons().size(), 1u);
}

TEST_F(CustomChoiceTest, AnyOptionOfTheAllSelectPanelLeadsToTheFirst) {
    ListenForPicks();
    Add("@CustomChoice \"Left\" handler:AllSelect\n@CustomChoice \"Right\" handler:AllSelect\n@CustomChoice \"Back\" "
        "handler:AllSelect");
    auto buttons = Handler("AllSelect").buttons();
    ASSERT_EQ(buttons.size(), 3u);
    // The last option is clicked but the first one's summary is reported; the clicked button
    // itself turns invisible, and a later click on another option reports nothing more.
    buttons[2]->button().Click();
    EXPECT_EQ(picked, (std::vector<std::string>{"Left"}));
    EXPECT_FLOAT_EQ(buttons[2]->GetComponent<engine::CanvasGroup>()->alpha, 0);
    buttons[1]->button().Click();
    EXPECT_EQ(picked.size(), 1u);
}

TEST_F(CustomChoiceTest, TheVanishingPanelGoesOnOnlyOnceEveryOptionHasVanishedOnce) {
    ListenForPicks();
    auto& backlog = Panel<engine::BacklogPanel>();
    const auto before = backlog.messages().size();
    Add("@CustomChoice \"Rain\" handler:Vanishing\n@CustomChoice \"Lantern\" handler:Vanishing\n@CustomChoice "
        "\"Forest\" handler:Vanishing");
    auto buttons = Handler("Vanishing").buttons();
    ASSERT_EQ(buttons.size(), 3u);
    buttons[1]->button().Click();
    buttons[1]->button().Click();  // vanished: no second count
    buttons[0]->button().Click();
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(static_cast<VanishingChoiceHandlerPanel&>(Handler("Vanishing")).currentCount, 2);
    buttons[2]->button().Click();
    // Clicks came in the order Lantern, Rain, Forest, yet the choice reported is the first one
    // added, not the first or last one clicked.
    EXPECT_EQ(picked, (std::vector<std::string>{"Rain"}));
    // Each accepted click is a selected entry; the pick adds the handler's own entry.
    EXPECT_EQ(backlog.messages().size(), before + 4);
}

TEST_F(CustomChoiceTest, ClicksWhileTheGameTakesNoInputChangeNothing) {
    ListenForPicks();
    Add("@CustomChoice \"Left\" handler:AllSelect\n@CustomChoice \"Right\" handler:AllSelect");
    Service<engine::InputManager>().SetProcessInput(false);
    auto buttons = Handler("AllSelect").buttons();
    // Click is called directly, with no pointer or key in between, so the refusal has to come from
    // the click handling itself. The counter must stay at zero too.
    buttons[1]->button().Click();
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(static_cast<AllSelectChoiceHandlePanel&>(Handler("AllSelect")).currentCount, 0);
}

}  // namespace
}  // namespace veyra::testing

namespace veyra::testing {
namespace {

class RepeatedPressTest : public DemoEngineFixture {};

// With the demo's backlog: every press but the last adds the same selected choice and grows the
// label by AddSize × 70 points; the last hides the panel and lets the story go on.
TEST_F(RepeatedPressTest, PressesGrowTheLabelAndFillTheBacklogUntilTheLast) {
    auto& point = Panel<PointUI>();
    auto& backlog = Panel<engine::BacklogPanel>();
    const auto before = backlog.messages().size();
    auto run = Run("@startPoint Text:\"Call her name\" Count:3 AddSize:0.5");
    // The run is not awaited here because it stays open until the third press; the steps give the
    // panel time to show.
    Step(30);
    ASSERT_TRUE(point.Visible());
    // Fixes the starting size so the growth has known numbers: 0.5 × 70 = 35 points a press, so 40
    // becomes 75 and then 110. The third press adds nothing, which is why two sizes serve three
    // presses.
    point.buttonText->fontSize = 40;
    const float sizes[] = {75, 110};
    for (const float size : sizes) {
        point.button->Click();
        EXPECT_FLOAT_EQ(point.buttonText->fontSize, size);
    }
    EXPECT_FALSE(run.IsCompleted());
    point.button->Click();
    ASSERT_TRUE(StepUntil([&] { return run.IsCompleted(); }, 2));
    EXPECT_FALSE(point.Visible());
    ASSERT_EQ(backlog.messages().size(), before + 2);
    EXPECT_TRUE(backlog.messages().back().Choice);
    EXPECT_NE(backlog.messages().back().text.find("Call her name"), std::string::npos);
    EXPECT_FLOAT_EQ(point.buttonText->fontSize, 110);  // kept after the panel hides
}

}  // namespace
}  // namespace veyra::testing
