/*
 * Plays the timed-tap game frame by frame: targets appear, fade in, stay, fade out, and are scored
 * by the phase in which they are clicked. Most tests start it through Play(), which shows the
 * panel and calls StartQTE() directly; those about the command use a script line. The tests then
 * step frames and read the panel's public state, such as buttonList, score and createCount.
 * Clicked or expired targets go into a pool for reuse, and the pause between targets is kept by
 * the panel even across games. All of it relies on the frame length set in the fixture.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "MiniGameFixture.h"
#include "minigames/IQTEUI.h"
#include "minigames/QTEScoreComponent.h"
#include "minigames/QTEUI.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace veyra {
namespace {

using engine::GameObject;

// A QTE panel under the UI root: targets and pop-ups from the code templates, two texts (one of them
// on an inactive label), an oven and a score label. Frames are 1/8 s, exact in binary, so phase
// limits can be hit to the frame.
class QTETest : public testing::MiniGameFixture {
protected:
    QTETest() {
        frameTime = 0.125;
        panel = &MakePanel("QTE", {"Knead", "Fold"});
    }

    // Builds a complete panel and registers it with the UI service. It is kept apart from the
    // constructor so that a test can add a second panel with other texts. Names must differ, since
    // some tests look the targets up by path.
    QTEUI& MakePanel(const std::string& name, const std::vector<std::string>& texts) {
        GameObject& object = world().CreateObject(name, &UiRoot());
        object.rectTransform().anchorMin = {0, 0};
        object.rectTransform().anchorMax = {1, 1};
        object.rectTransform().sizeDelta = {0, 0};
        QTEUI* qte = nullptr;
        {
            // The component is added first and its containers, templates and texts follow, so the
            // guard has to span the whole build.
            const engine::World::ActivationGuard guard(world());
            qte = &object.AddComponent<QTEUI>();
            qte->fadeTime = 0.0f;
            GameObject& targets = world().CreateObject("Targets", &object);
            targets.rectTransform().anchorMin = targets.rectTransform().anchorMax = {0, 0};
            targets.rectTransform().pivot = {0, 0};
            targets.rectTransform().sizeDelta = {3840, 2160};
            // Halving 3840 × 2160 makes the container cover 1920 × 1080 of its parent, so target
            // positions are in units half as large as the panel's.
            targets.transform().localScale = {0.5f, 0.5f, 1};
            GameObject& scores = world().CreateObject("Scores", &object);
            GameObject& node = world().CreateObject("Texts", &object);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                GameObject& label = world().CreateObject("T" + std::to_string(i), &node);
                label.AddComponent<engine::Text>().text = texts[i];
                // The second label is switched off to prove that the panel collects texts from
                // inactive labels too.
                if (i == 1) label.SetActive(false);
            }
            qte->QTEContainer = targets;
            qte->ScoreContainer = scores;
            qte->textNode = node;
            qte->ButtonTemplate = "Test/Target";
            qte->ScoreComponent = "Test/Score";
            qte->TextScore = world().CreateObject("Score", &object).AddComponent<engine::Text>();
            qte->oven = world().CreateObject("Oven", &object).AddComponent<engine::Image>();
        }
        Ui().AddUI(*qte);
        return *qte;
    }

    // Plays a game with the given timing (show, remain, miss) and no pause between targets.
    engine::Task<> Play(int count, float s, float m, float f, engine::Vec2 interval = {0, 0}) {
        panel->Show();  // as the command does: a hidden panel takes no taps
        return panel->StartQTE(count, s, m, f, interval, {1, 1});
    }

    // Reads the pop-ups that exist in the world at the moment, so it has to be called while they
    // are still up.
    std::vector<std::string> Popups() {
        std::vector<std::string> out;
        for (auto* p : world().FindObjectsOfType<QTEScoreComponent>()) out.push_back(QTEStatusName(p->status()));
        return out;
    }

    QTEUI* panel = nullptr;
};

// With no targets there is nothing to divide the score by; the result must be 0, and an empty game
// must not pass for a flawless one.
TEST_F(QTETest, NoTargetsFinishesOnTheFirstFrameWithScoreZero) {
    auto task = StartCommand("@startQTE MaxCount:0 ShowTime:1 RemainingTime:1 MissingTime:1 Interval:1,1 Scale:1,1");
    Step();
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_EQ(Variables().GetVariableValue("QTEScore"), "0");
    EXPECT_FALSE(panel->Visible());
    EXPECT_EQ(Variables().GetVariableValue("G_Achievement_27"), "False");
}

// Taps at a given age of the target, with s = 0.25, m = 0.5, f = 0.25 (frames of 1/8 s).
struct TapCase {
    const char* name;
    int framesBeforeTap;  // Duration at the tap is this many frames
    float score;
    const char* popup;
};
// Named in test output by its case, not by its bytes.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class QTETapWindows : public QTETest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(QTETapWindows, ScoreByPhase) {
    const TapCase& c = GetParam();
    auto game = Play(1, 0.25f, 0.5f, 0.25f);
    Step();  // created; Duration 0.1 after this frame's CheckDuration
    ASSERT_EQ(panel->buttonList.size(), 1u);
    // Kept from before the click, which takes the target out of buttonList, so that its object can
    // still be checked afterwards.
    auto target = panel->buttonList.front();
    // One frame has already been played; for a case of 1 this adds none and the tap comes in the
    // frame of creation.
    Step(c.framesBeforeTap - 1);
    target->Button->GetComponent<engine::Button>()->Click();
    EXPECT_FLOAT_EQ(panel->score, c.score);
    EXPECT_EQ(Popups(), (std::vector<std::string>{c.popup}));
    EXPECT_TRUE(panel->buttonList.empty());
    // The object is switched off, not destroyed, so that it can be used again.
    EXPECT_FALSE(target->Button->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(QTE, QTETapWindows,
                         ::testing::Values(TapCase{"FadingInIsGood", 1, 0.5f, "Good"},
                                           TapCase{"EndOfFadeInIsGood", 2, 0.5f, "Good"},
                                           TapCase{"FullyVisibleIsPerfect", 3, 1.0f, "Perfect"},
                                           TapCase{"LastPerfectMoment", 6, 1.0f, "Perfect"},
                                           TapCase{"FadingOutIsGood", 7, 0.5f, "Good"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(QTETest, AnUntouchedTargetIsAMissAndScoresNothing) {
    auto game = Play(1, 0.1f, 0.1f, 0.1f);
    // The target lives 0.3 s, which the third frame (0.375 s) exceeds; the rest leaves the game
    // time to finish.
    Step(6);
    EXPECT_TRUE(game.IsSucceeded());
    EXPECT_EQ(Popups(), (std::vector<std::string>{"Miss"}));
    EXPECT_EQ(Variables().GetVariableValue("QTEScore"), "0");
    EXPECT_EQ(panel->TextScore->text, "0%");
}

TEST_F(QTETest, AllPerfectReachesOneHundredAndTheAchievementWhileTheOvenStopsGrowing) {
    auto game = Play(100, 0.1f, 1.0f, 0.1f);
    // Allows four frames per target. A target is first clicked on its second frame, at 0.25 s,
    // since 0.125 is not above 0.15. The loop below walks a copy of buttonList because each click
    // removes an entry from it.
    for (int i = 0; i < 400 && !game.IsCompleted(); ++i) {
        Step();
        // Perfect: past the fade-in.
        for (const auto& target : std::vector(panel->buttonList))
            if (target->Duration > 0.15f) target->Button->GetComponent<engine::Button>()->Click();
    }
    ASSERT_TRUE(game.IsSucceeded());
    EXPECT_EQ(Variables().GetVariableValue("QTEScore"), "100");
    EXPECT_EQ(panel->TextScore->text, "100%");
    EXPECT_EQ(Variables().GetVariableValue("G_Achievement_27"), "True");
    EXPECT_FLOAT_EQ(panel->OvenScale(), 2.5f);
    // Fits a speed of 1 at the start plus 2 for each of the 100 perfect taps: the rotation has
    // gone on speeding up while the scale stopped at 2.5.
    EXPECT_FLOAT_EQ(panel->ovenRotate, 201);
    EXPECT_FLOAT_EQ(panel->oven->gameObject().transform().localScale.x, 2.5f);
    // Every target object is gone with the game.
    Step();
    EXPECT_TRUE(world().Find("/UI/QTE/Targets")->children().empty());
}

TEST_F(QTETest, ReleasedTargetsAreReusedOldestFirstAndTheOvenSpinsWithTheFrameTime) {
    // A target lives 3 × 0.125 = 0.375 s and the pause is 0.5 s, so the first is back in the pool
    // before the second is due.
    auto game = Play(3, 0.125f, 0.125f, 0.125f, {0.5f, 0.5f});
    Step();
    GameObject* first = panel->buttonList.at(0)->Button.get();
    EXPECT_EQ(first->name(), "Target1");
    Step(3);  // released as a miss on its fourth frame; the pause still runs
    EXPECT_EQ(panel->pooledCount(), 1u);
    EXPECT_TRUE(panel->buttonList.empty());
    Step(2);
    ASSERT_EQ(panel->buttonList.size(), 1u);
    // The same object under a new name shows that the second target came from the pool and was not
    // created anew.
    EXPECT_EQ(panel->buttonList.at(0)->Button.get(), first);
    EXPECT_EQ(first->name(), "Target2");
    // The object was faded out in its first life. In its second it is one frame old, which is the
    // whole fade-in, so it must be fully opaque again.
    EXPECT_FLOAT_EQ(first->GetComponent<engine::CanvasGroup>()->alpha, 1);
    // Six frames of 0.125 s make 0.75 s, turned at one degree a second; the miss in between does
    // not change the speed.
    EXPECT_NEAR(panel->oven->gameObject().transform().localEulerAngles.z, -0.75f, 1e-4f);
}

TEST_F(QTETest, TheTextsComeFromEveryLabelBelowTheTextNodeInactiveOnesIncluded) {
    auto game = Play(40, 0.1f, 0.1f, 0.1f);
    std::vector<std::string> seen;
    for (int i = 0; i < 400 && !game.IsCompleted(); ++i) {
        Step();
        // Sampled after each frame, so a target adds its text several times; only whether each
        // text turns up matters.
        for (const auto& t : panel->buttonList)
            seen.push_back(t->Button->GetComponentInChildren<engine::Text>(true)->text);
    }
    EXPECT_EQ(panel->showText, (std::vector<std::string>{"Knead", "Fold"}));
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Fold"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Knead"), seen.end());
}

TEST_F(QTETest, WithoutTextsTargetsAreBlankAndNothingLeaks) {
    QTEUI& bare = MakePanel("Bare", {});
    // Play() works on the member, so it has to point to the bare panel.
    panel = &bare;
    auto game = Play(5, 0.1f, 0.1f, 0.1f);
    Step();
    EXPECT_TRUE(log().Contains("QTE: no text labels below textNode"));
    ASSERT_EQ(bare.buttonList.size(), 1u);
    EXPECT_EQ(bare.buttonList.front()->Button->GetComponentInChildren<engine::Text>(true)->text, "");
    ASSERT_TRUE(StepUntil([&] { return game.IsCompleted(); }, 10));
    // The missing labels are reported once for the game, not once for each of the five targets.
    EXPECT_EQ(log().Messages(engine::LogLevel::Warning).size(), 1u);
    Step();
    EXPECT_TRUE(world().Find("/UI/Bare/Targets")->children().empty());
}

// Phases of no length count as already over, so nothing divides by zero.
TEST_F(QTETest, PhasesWithoutLengthGiveFullOrNoOpacity) {
    panel->showTime = 0;
    panel->remainingTime = 1;
    panel->missingTime = 0;
    QTEUI::QTEButton b;
    // At 0 the target is still Showing, yet a fade-in without length counts as complete, so
    // opacity is 1. At 1 the whole lifetime of 0 + 1 + 0 is over, so it is Missing with opacity 0.
    const struct {
        float duration;
        QTEUI::QteButtonStatus status;
        float alpha;
    } cases[] = {{0, QTEUI::QteButtonStatus::Showing, 1},
                 {0.5f, QTEUI::QteButtonStatus::Idling, 1},
                 {1, QTEUI::QteButtonStatus::Missing, 0}};
    for (const auto& c : cases) {
        b.Duration = c.duration;
        EXPECT_EQ(panel->CheckStatus(b), c.status) << c.duration;
        EXPECT_EQ(panel->AlphaOf(b), c.alpha) << c.duration;
    }
}

TEST_F(QTETest, TargetsAreNotPlacedWithin150OfALiveOneVertically) {
    auto game = Play(12, 1, 100, 1);
    // 600 frames are 75 s, less than the 102 s a target lives, so none expires and makes room for
    // others.
    Step(600);
    const auto& live = panel->buttonList;
    // The spawn band is 1296 high, so only so many fit.
    EXPECT_LE(live.size(), 9u);
    // A live target blocks at most 300 units of height, 150 on each side. Three block at most 900
    // of the 1296, so there is always room for a fourth. At the other end, 1296 / 150 allows 9 at
    // most.
    EXPECT_GE(live.size(), 4u);
    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t j = i + 1; j < live.size(); ++j)
            EXPECT_GT(std::abs(live[i]->Position.y - live[j]->Position.y), 150.0f);
    // A target that finds no place is not counted as created, so the game is still short of its
    // 12.
    EXPECT_LT(panel->createCount, 12);
}

TEST_F(QTETest, ASecondStartWhileRunningIsIgnoredAndTheCountdownCarriesOver) {
    auto game = Play(1, 0.1f, 0.1f, 0.1f, {3, 3});
    Step();
    auto again = Play(5, 1, 1, 1);
    // The refused call hands back a finished task, so a caller does not wait for the game that is
    // running.
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(panel->maxCount, 1);
    ASSERT_TRUE(StepUntil([&] { return game.IsCompleted(); }, 2));
    // The pause drawn after the last target is still running: the next game waits for it.
    auto next = Play(1, 0.1f, 0.1f, 0.1f);
    // Ten frames are 1.25 s. The first game ended well within its 3 s pause, so more than that is
    // still left, although the new game asks for no pause of its own.
    Step(10);
    EXPECT_EQ(panel->createCount, 0);
    ASSERT_TRUE(StepUntil([&] { return panel->createCount == 1; }, 3));
}

// A script line with one bad value, and a piece of the message that must name the problem.
struct BadLine {
    const char* line;
    const char* problem;
};

TEST_F(QTETest, BadValuesFailTheLineBeforeThePanelShowsAndTheLinterSeesThemToo) {
    const BadLine cases[] = {
        {"@startQTE MaxCount:-1 ShowTime:1 RemainingTime:1 MissingTime:1 Interval:1,1 Scale:1,1", "MaxCount"},
        {"@startQTE MaxCount:3 ShowTime:-1 RemainingTime:1 MissingTime:1 Interval:1,1 Scale:1,1", "ShowTime"},
        {"@startQTE MaxCount:3 ShowTime:1 RemainingTime:1 MissingTime:1 Interval:1 Scale:1,1", "Interval needs two"},
        {"@startQTE MaxCount:3 ShowTime:1 RemainingTime:1 MissingTime:1 Interval:2,1 Scale:1,1",
         "smallest value first"},
        {"@startQTE MaxCount:3 ShowTime:1 RemainingTime:1 MissingTime:1 Interval:1,1 Scale:0,1", "Scale values"},
    };
    for (const auto& c : cases) {
        auto task = StartCommand(c.line);
        // The line still makes a command; the bad value is found by Lint() and again when the
        // command runs.
        ASSERT_TRUE(command) << c.line;
        const auto lint = command->Lint();
        ASSERT_EQ(lint.size(), 1u) << c.line;
        EXPECT_NE(lint[0].find(c.problem), std::string::npos) << lint[0];
        // No frame is stepped here: the task has to fail as soon as it is started.
        EXPECT_TRUE(task.IsFaulted()) << c.line;
        EXPECT_FALSE(panel->Visible()) << c.line;
    }
}

// Another panel that carries the marker must not be the one shown while the game runs elsewhere.
class DecoyPanel : public engine::ManagedPanel, public IQTEUI {};

TEST_F(QTETest, TheCommandShowsThePanelItPlaysOn) {
    GameObject& decoyObject = world().CreateObject("Decoy", &UiRoot());
    auto& decoy = decoyObject.AddComponent<DecoyPanel>();
    // Taking the real panel out and adding it back puts the decoy ahead of it, so a command that
    // simply showed the first panel with the marker would show the wrong one.
    Ui().RemoveUI(*panel);
    Ui().AddUI(decoy);
    Ui().AddUI(*panel);
    auto task =
        StartCommand("@startQTE MaxCount:1 ShowTime:0.1 RemainingTime:0.1 MissingTime:0.1 Interval:0,0 Scale:1,1");
    Step();
    EXPECT_TRUE(panel->Visible());
    EXPECT_FALSE(decoy.Visible());
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 3));
    EXPECT_FALSE(panel->Visible());
}

}  // namespace
}  // namespace veyra
