/*
 * Checks the story's own panels and UI service on a started engine: control panel states, the
 * transition signal, the fake backlog, backlog entries and prefab creation. Script-driven tests
 * write a short script, play it and watch the panels while it runs or waits. Others call a panel
 * directly or click its buttons. The three fixtures share the game setup, and tests that change
 * the configuration do so before StartEngine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/script/backlog/BacklogPanel.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "story/BackLogFakePanel.h"
#include "story/BacklogMessageUI.h"
#include "story/ControlPanel.h"
#include "story/GameUIManager.h"
#include "story/TransitionController.h"
#include "story/UITransition.h"
#include "support/GameFixture.h"

namespace veyra {
namespace {

class StoryPanelsTest : public testing::GameFixture {
protected:
    // Each call plays a script of its own name: the script service keeps what it loaded.
    void Play(const std::string& script) {
        const std::string name = "Story" + std::to_string(++plays_);
        WriteScript(name, script);
        // The task is dropped when Play returns, yet the script keeps running; the fake backlog
        // tests depend on that.
        auto play = Player().PreloadAndPlayAsync(name);
        Step();
    }
    int plays_ = 0;
    // Variables hold text, so an unlocked achievement is the word True, not a boolean.
    bool Unlocked(const std::string& name) { return Variables().GetVariableValue(name) == "True"; }
};

TEST_F(StoryPanelsTest, SetControlPanelStateShowsGreysOrHidesEachButton) {
    StartEngine();
    auto& panel = Panel<ControlPanel>();
    struct Case {
        // Code 1 shows a usable button, 2 shows it greyed and 3 hides it with its usable flag left
        // on. The row 2,3 therefore expects a grey history button and no settings button.
        int history, setting;
        bool historyOn, historyUsable, settingOn, settingUsable;
    };
    // Each case starts from both buttons shown and usable.
    const Case cases[] = {
        {1, 1, true, true, true, true},
        {2, 3, true, false, false, true},
        {3, 2, false, true, true, false},
        {0, 4, true, true, true, true},  // unknown codes leave the buttons as they were
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.history) + "," + std::to_string(c.setting));
        panel.SetState(1, 1);
        // Dimmed and blocked beforehand, so the command is seen to bring the panel back, even for
        // the row whose codes change no button.
        panel.canvasGroup().alpha = 0.2f;
        panel.canvasGroup().interactable = false;
        Play("@SetControlPanelState history:" + std::to_string(c.history) + " setting:" + std::to_string(c.setting) +
             "\n@Stop\n");
        EXPECT_EQ(panel.canvasGroup().alpha, 1.0f);
        EXPECT_TRUE(panel.canvasGroup().interactable);
        EXPECT_EQ(panel.historyButton->gameObject().activeSelf(), c.historyOn);
        EXPECT_EQ(panel.historyButton->interactable, c.historyUsable);
        EXPECT_EQ(panel.settingsButton->gameObject().activeSelf(), c.settingOn);
        EXPECT_EQ(panel.settingsButton->interactable, c.settingUsable);
    }
}

TEST_F(StoryPanelsTest, SetControlPanelStateWithAValueMissingChangesNothing) {
    StartEngine();
    auto& panel = Panel<ControlPanel>();
    panel.SetState(1, 1);
    // History 3 alone would hide the button. It stays visible, so the missing setting stops the
    // command before the given half is applied.
    Play("@SetControlPanelState history:3\n@Stop\n");
    EXPECT_TRUE(log().ContainsExact("state can't be Null"));
    EXPECT_TRUE(panel.historyButton->gameObject().activeSelf());
}

TEST_F(StoryPanelsTest, TheTransitionSignalPlaysEveryControllerAndNeedsNone) {
    StartEngine();
    auto* animator = Object("/UI/Transition").GetComponent<engine::Animator>();
    UITransition::Raise();
    EXPECT_EQ(animator->currentStateName(), TransitionController::kEnterState);
    // The signal belongs to the class and outlives the engine, so a controller that stayed
    // registered would be called after its destruction.
    engine::ScriptEngine::Destroy();
    Step(2);
    EXPECT_EQ(UITransition::OnTransition.listenerCount(), 0u) << "a destroyed controller leaves the signal";
    // Raising it with no listeners has to return quietly; there is nothing further to check.
    UITransition::Raise();
}

TEST_F(StoryPanelsTest, TheHistoryButtonPlaysTheTransitionThenOpensTheHistory) {
    StartEngine();
    auto& panel = Panel<ControlPanel>();
    panel.SetState(1, 1);
    panel.historyButton->Click();
    EXPECT_EQ(Object("/UI/Transition").GetComponent<engine::Animator>()->currentStateName(), "Enter");
    // Checked straight after the click: the history must wait for the transition and open only
    // within the next quarter second.
    EXPECT_FALSE(Panel<engine::BacklogPanel>().Visible());
    StepSeconds(0.25);
    EXPECT_TRUE(Panel<engine::BacklogPanel>().Visible());
}

TEST_F(StoryPanelsTest, TheFakeBacklogHoldsTheStoryUntilClosedEachTime) {
    StartEngine();
    Play("@fakeBackLog\nKai: After the first.\n@fakeBackLog\nKai: After the second.\n@Stop\n");
    auto& fake = Panel<BackLogFakePanel>();
    for (const char* after : {"Kai: After the first.", "Kai: After the second."}) {
        SCOPED_TRACE(after);
        ASSERT_TRUE(StepUntil([&] { return fake.Visible(); }, 1));
        // A full second goes by with the panel open, enough for the next line to appear if the
        // command did not wait.
        StepSeconds(1);
        EXPECT_FALSE(log().Contains(after)) << "the story waits for the player";
        // Cleared in each round, so the second close has to set it again rather than benefit from
        // the first.
        Variables().SetVariableValue("G_Achievement_3", "False");
        fake.closeBtn->Click();
        EXPECT_TRUE(Unlocked("G_Achievement_3"));
        EXPECT_FALSE(fake.Visible());
        // The story goes on to its printed line and waits there; continuing past it leads to the
        // next @fakeBackLog.
        ASSERT_TRUE(StepUntil([&] { return Player().WaitingForInput(); }, 2));
        Player().Continue();
    }
}

TEST_F(StoryPanelsTest, AResetEndsTheFakeBacklogWaitAndHidesIt) {
    StartEngine();
    Play("@fakeBackLog\nKai: Never.\n@Stop\n");
    auto& fake = Panel<BackLogFakePanel>();
    ASSERT_TRUE(StepUntil([&] { return fake.Visible(); }, 1));
    auto reset = State().ResetStateAsync();
    Step(3);
    EXPECT_FALSE(fake.Visible());
    EXPECT_FALSE(Player().Playing());
    // A reset is not a close by the player, so it ends the wait without granting the achievement.
    EXPECT_FALSE(Unlocked("G_Achievement_3"));
    // Nobody clicks here, so the wait has to end by itself within two steps.
    const auto open = fake.Open();
    Step(2);
    EXPECT_TRUE(open.IsCompleted()) << "a hidden panel holds nobody";
}

TEST_F(StoryPanelsTest, TheCloseButtonWorksOnceAfterTheFakeBacklogIsSwitchedOffAndOn) {
    StartEngine();
    auto& fake = Panel<BackLogFakePanel>();
    // Switching off and on would leave two click listeners if the old one were not removed, hence
    // the count of 1 below.
    fake.SetEnabled(false);
    fake.SetEnabled(true);
    fake.Show();
    StepSeconds(0.2);
    fake.closeBtn->Click();
    EXPECT_TRUE(fake.close);
    EXPECT_EQ(fake.closeBtn->onClick.listenerCount(), 1u);
}

}  // namespace
}  // namespace veyra

namespace veyra {
namespace {

class BacklogLabelTest : public testing::GameFixture {
protected:
    // Builds the entry by hand and wires the fields a prefab would fill. The name label sits under
    // the author plate, so switching the plate off hides the name with it.
    BacklogMessageUI& MakeView() {
        auto& root = world().CreateObject("Entry");
        auto& plate = world().CreateObject("Author", &root);
        auto& label = world().CreateObject("Label", &plate).AddComponent<engine::Text>();
        auto& text = world().CreateObject("Text", &root).AddComponent<engine::Text>();
        auto& view = root.AddComponent<BacklogMessageUI>();
        view.authorText = &label;
        view.authorPanel = &plate;
        view.messageText = &text;
        return view;
    }
    void Select(const std::string& locale) {
        auto task = engine::ScriptEngine::GetService<engine::LocalizationManager>()->SelectLocaleAsync(locale);
        Step(2);
    }
};

TEST_F(BacklogLabelTest, AChoiceEntryShowsTheChoiceWordOfTheTextLanguageInRed) {
    // The locale list is set before the engine starts, so that the languages selected below are
    // among those it knows.
    game_["localization"]["locales"] = {"en", "ja", "zh-CN", "zh-HK", "es"};
    StartEngine();
    const std::pair<const char*, const char*> cases[] = {
        {"en", "Choice"}, {"ja", "選択肢"}, {"zh-HK", "選項"}, {"es", "Opciones"}, {"zh-CN", "选项"}};
    for (const auto& [locale, word] : cases) {
        SCOPED_TRACE(locale);
        Select(locale);
        // A new view for each language, since the word is chosen when the entry is initialized.
        auto& view = MakeView();
        engine::BacklogMessage choice;
        choice.Choice = true;
        choice.text = "Wait with her";
        view.Initialize(choice);
        EXPECT_TRUE(view.IsChoice());
        EXPECT_EQ(view.authorText->text, word);
        EXPECT_EQ(view.authorText->color, BacklogMessageUI::kChoiceColor);
        EXPECT_TRUE(view.authorPanel->activeSelf());
        EXPECT_EQ(view.messageText->text, "Wait with her");
    }
    EXPECT_EQ(BacklogMessageUI::ChoiceLabelFor("de"), "选项") << "a language outside the table";
}

TEST_F(BacklogLabelTest, APrintedLineShowsItsAuthorInWhiteAndNarrationNoPlate) {
    StartEngine();
    auto& line = MakeView();
    engine::BacklogMessage said;
    said.authorId = "Kai";
    said.author = "Kai";
    said.text = "Come inside.";
    line.Initialize(said);
    EXPECT_FALSE(line.IsChoice());
    EXPECT_EQ(line.authorText->text, "Kai");
    EXPECT_EQ(line.authorText->color, engine::Color::White());
    auto& narration = MakeView();
    // With no author set, the entry counts as narration and its plate is switched off.
    engine::BacklogMessage told;
    told.text = "The rain went on.";
    narration.Initialize(told);
    EXPECT_FALSE(narration.authorPanel->activeSelf());
}

}  // namespace
}  // namespace veyra

namespace veyra {
namespace {

class GameUIManagerTest : public testing::GameFixture {};

TEST_F(GameUIManagerTest, AMissingTemplateIsNamedBeforeTheEnginesError) {
    StartEngine();
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    ASSERT_NE(dynamic_cast<GameUIManager*>(ui), nullptr) << "the game's UI service is the one built";
    // A missing template gives a null result, which callers have to check.
    EXPECT_EQ(ui->InstantiatePrefab("Panels/Nowhere", "Lost"), nullptr);
    const auto messages = log().Messages();
    const auto diagnostic = std::find(messages.begin(), messages.end(), "Orvo InstantiatePrefab：,name:Lost");
    ASSERT_NE(diagnostic, messages.end());
    // The search starts at the diagnostic, not at the beginning of the log, so the engine's error
    // counts only if it comes after it.
    EXPECT_NE(
        std::find_if(diagnostic, messages.end(),
                     [](const std::string& m) { return m.find("cannot instantiate 'Lost'") != std::string::npos; }),
        messages.end());
    EXPECT_NE(ui->InstantiatePrefab("Panels/Transition", "Again"), nullptr);
    // The one message is from the missing template above; the successful build adds none.
    EXPECT_EQ(log().Count("Orvo InstantiatePrefab"), 1u) << "a template that exists is built without a word";
}

}  // namespace
}  // namespace veyra
