/*
 * Checks how one press of the Android back key is shared among panels. A press enters through
 * VellAndroidHelper, which calls its listeners in joining order, and each handler asks BackKey
 * whether the press is its own. The fixture's panels write that answer to one shared journal, so a
 * test can compare both the order and the choice. Joining order follows creation, while the front
 * panel is the one shown last; the tests set the two against each other on purpose. Further tests
 * cover the thanks list and the diagnostic components through the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "input/IAndroidEvent.h"
#include "input/ModalUIAndroidEvent.h"
#include "input/Test.h"
#include "input/ThankListAndroidEvent.h"
#include "platform/core/Application.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/ui/CodeTemplates.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/script/ui/UIManager.h"
#include "saves/BackKey.h"
#include "saves/VellAndroidHelper.h"
#include "support/WorldFixture.h"

namespace veyra {
namespace {

using engine::GameObject;
using engine::ManagedPanel;

// A back handler shaped like the game's panels: joins when created, leaves when destroyed, and on a
// press that is its own does what the panel does (hide itself, or quit for the title menu), or
// throws when told to.
class FixturePanel : public ManagedPanel, public IAndroidEvent {
public:
    // What the panel does with a press that is its own; a press meant for another panel is
    // recorded and otherwise ignored.
    enum class Action { Hide, Quit, Throw };
    Action action = Action::Hide;
    // Not owned, and null means no record. The fixture's panels all point to the same list, which
    // is what makes their order visible.
    std::vector<std::string>* journal = nullptr;

    // The entry is written before the action, so a panel that throws or hides itself still shows
    // up in the journal with the answer it got.
    void OnBack() override {
        if (journal) journal->push_back(name() + (BackKey::IsForMe(gameObject()) ? ":mine" : ":ignored"));
        if (!BackKey::IsForMe(gameObject())) return;
        switch (action) {
            case Action::Hide: Hide(); break;
            case Action::Quit: world().application().Quit(); break;
            case Action::Throw: throw std::runtime_error("broken panel");
        }
    }

protected:
    void Awake() override {
        ManagedPanel::Awake();
        joined_ = VellAndroidHelper::OnBackPressed.AddListener([this] { OnBack(); });
    }
    // The listener captures this, so it has to leave with the panel; otherwise the next press
    // would call into a destroyed object.
    void OnDestroy() override { VellAndroidHelper::OnBackPressed.RemoveListener(joined_); }

private:
    engine::ListenerHandle joined_;
};

class BackKeyTest : public engine::testing::WorldFixture {
protected:
    // A fade time of 0 lets panels show and hide without a transition, so tests can check
    // visibility right after a press. The service must be initialised before panels are made,
    // since they are placed under its root.
    BackKeyTest() {
        engine::EngineConfiguration config;
        config.contentPath = dataPath().string();
        config.json["ui"] = nlohmann::json::object({{"defaultFadeTime", 0}});
        ui = std::make_unique<engine::UIManager>(world(), config, std::make_unique<engine::CodeTemplates>());
        auto init = ui->InitializeServiceAsync({});
        EXPECT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 5));
        helper = &world().CreateObject("VellAndroidHelper").AddComponent<VellAndroidHelper>();
    }
    // Runs while the world still exists: the base fixture that holds it is torn down after this
    // body and after the ui member.
    ~BackKeyTest() override { ui->DestroyService(); }

    FixturePanel& MakePanel(const std::string& name, FixturePanel::Action action = FixturePanel::Action::Hide) {
        GameObject& object = world().CreateObject(name, ui->Root());
        FixturePanel* panel = nullptr;
        {
            // The fields are set inside the guard's scope, and the panel goes to the UI manager
            // only after the scope has closed, with its modal flag and journal already in place.
            const engine::World::ActivationGuard guard(world());
            panel = &object.AddComponent<FixturePanel>();
            panel->modal = true;
            panel->action = action;
            panel->journal = &journal;
        }
        ui->AddUI(*panel);
        return *panel;
    }

    // The handlers run inside OnAndroidBack itself; the step after it lets the frame finish before
    // the checks.
    void Press() {
        helper->OnAndroidBack();
        Step();
    }

    std::unique_ptr<engine::UIManager> ui;
    VellAndroidHelper* helper = nullptr;
    std::vector<std::string> journal;
};

TEST_F(BackKeyTest, OnePressActsOnlyOnTheFrontmostModalPanelAndTheTitleQuitsOnlyWhenInFront) {
    FixturePanel& title = MakePanel("TitleMenu", FixturePanel::Action::Quit);
    FixturePanel& settings = MakePanel("Settings");
    // Shown last means in front, so Settings takes the first press although the title menu joined
    // earlier.
    title.Show();
    settings.Show();
    Step();
    ASSERT_EQ(settings.gameObject().parent(), ui->ModalRoot());
    ASSERT_EQ(title.gameObject().parent(), ui->ModalRoot());

    Press();
    // Every joined handler hears the press, in joining order; only the one in front acts.
    EXPECT_EQ(journal, (std::vector<std::string>{"TitleMenu:ignored", "Settings:mine"}));
    EXPECT_FALSE(settings.Visible());
    EXPECT_TRUE(title.Visible());
    EXPECT_FALSE(world().application().quitRequested());

    journal.clear();
    // Settings is hidden but still joined, so it is called again and declines. The title menu is
    // now in front and its quit goes through.
    Press();
    EXPECT_EQ(journal, (std::vector<std::string>{"TitleMenu:mine", "Settings:ignored"}));
    EXPECT_TRUE(world().application().quitRequested());
}

TEST_F(BackKeyTest, APanelClosedByThePressDoesNotHandTheSamePressToThePanelBehind) {
    // The one behind joined later, so it hears the press after the front one has already hidden.
    FixturePanel& front = MakePanel("Gallery");
    FixturePanel& behind = MakePanel("Thanks");
    behind.Show();
    front.Show();
    Step();
    // Gallery hears the press first and hides, which leaves Thanks in front before its own handler
    // runs. It must still be refused, so the front panel is fixed once per press and cleared
    // afterwards, as the null check shows.
    Press();
    EXPECT_FALSE(front.Visible());
    EXPECT_TRUE(behind.Visible());
    EXPECT_EQ(BackKey::FrontmostOfPress(), nullptr);
}

TEST_F(BackKeyTest, AThrowingHandlerIsLoggedAndTheOthersStillGetThePress) {
    FixturePanel& broken = MakePanel("Broken", FixturePanel::Action::Throw);
    FixturePanel& other = MakePanel("Other");
    other.Show();
    // Broken is in front and also first in joining order, so its exception is thrown before the
    // other handlers have been called.
    broken.Show();
    Step();
    int later = 0;
    const auto h = VellAndroidHelper::OnBackPressed.AddListener([&] { ++later; });
    Press();
    EXPECT_TRUE(log().Contains("OnBackPressed: a handler failed: broken panel"));
    EXPECT_EQ(later, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Broken:mine", "Other:ignored"}));
    // The press is over: nothing is left fixed for the next one.
    EXPECT_EQ(BackKey::FrontmostOfPress(), nullptr);
    // The listener refers to a local counter and the event outlives the test, so it has to be
    // removed before the function returns.
    VellAndroidHelper::OnBackPressed.RemoveListener(h);
}

TEST_F(BackKeyTest, PanelsNotShownModallyAndDestroyedPanelsAreLeftAlone) {
    MakePanel("Hidden");
    GameObject& plainParent = world().CreateObject("Plain", ui->Root());
    FixturePanel& normal = MakePanel("Normal");
    normal.modal = false;
    // Placed under an ordinary object, the panel is visible but outside the modal root, and so can
    // never be the front panel.
    normal.gameObject().SetParent(&plainParent);
    normal.Show();
    FixturePanel& gone = MakePanel("Gone");
    gone.Show();
    Step();
    // Gone was in front when destroyed. Its absence from the journal shows that it left the event,
    // and the remaining panels are not mistaken for the front one.
    world().Destroy(gone.gameObject());
    Step();

    Press();
    EXPECT_EQ(journal, (std::vector<std::string>{"Hidden:ignored", "Normal:ignored"}));
    EXPECT_TRUE(normal.Visible());
    EXPECT_TRUE(log().ContainsExact("Orvo OnAndroidBack"));
}

TEST_F(BackKeyTest, AnEmptyModalLayerAndNoHandlersAreSafe) {
    auto& diagnostic = ui->ModalRoot()->AddComponent<ModalUIAndroidEvent>();
    Step();
    Press();
    EXPECT_EQ(diagnostic.lastFirstChild(), "");
    // Frontmost answers null both for a root without children and for no root at all, so callers
    // need no check of their own before asking.
    EXPECT_EQ(BackKey::Frontmost(ui->ModalRoot()), nullptr);
    EXPECT_EQ(BackKey::Frontmost(nullptr), nullptr);

    FixturePanel& panel = MakePanel("Settings");
    panel.Show();
    Step();
    Press();
    EXPECT_EQ(diagnostic.lastFirstChild(), "Settings");
    EXPECT_FALSE(panel.Visible());
}

// Here the handler is a separate component beside a plain ManagedPanel, so it has to find out from
// the panel's place in the modal layer whether to hide it.
TEST_F(BackKeyTest, TheThanksListHidesOnlyWhenItIsTheFrontmostModalPanel) {
    GameObject& object = world().CreateObject("ThankList", ui->Root());
    ManagedPanel* panelPtr = nullptr;
    {
        const engine::World::ActivationGuard guard(world());
        panelPtr = &object.AddComponent<ManagedPanel>();
        panelPtr->modal = true;
        object.AddComponent<ThankListAndroidEvent>();
    }
    ui->AddUI(*panelPtr);
    ManagedPanel& thanks = *panelPtr;
    FixturePanel& over = MakePanel("Over");
    Step();  // the handler joins when it starts

    thanks.Show();
    over.Show();
    Step();
    // Cleared before the press so that the checks see just the lines this press wrote.
    log().Clear();
    // Over is in front: the thanks list stays, and says why it did nothing.
    helper->OnAndroidBack();
    EXPECT_TRUE(thanks.Visible());
    EXPECT_TRUE(log().Contains("ThankListAndroidEvent: back pressed, panel under ModalUI"));
    EXPECT_FALSE(log().Contains("closing the thanks list"));
    Step();

    // Over hid itself on the previous press, so the thanks list is now in front and the same call
    // closes it, before any further step.
    helper->OnAndroidBack();
    EXPECT_FALSE(thanks.Visible());
    EXPECT_TRUE(log().Contains("ThankListAndroidEvent: closing the thanks list"));
    Step();

    // Hidden, back at home under the UI root: a press leaves it as it is.
    log().Clear();
    helper->OnAndroidBack();
    EXPECT_FALSE(thanks.Visible());
    EXPECT_FALSE(log().Contains("closing the thanks list"));
}

TEST_F(BackKeyTest, TheDiagnosticComponentLogsEscapeOnlyInTheFrameItWentDown) {
    world().CreateObject("Diagnostics").AddComponent<veyra::Test>();
    Step();
    world().input().QueueKeyDown(engine::KeyCode::Escape);
    // The key stays down for three frames but must be logged in the first alone. Neither its
    // release nor the Return key adds a line, hence the count of 1.
    Step(3);
    world().input().QueueKeyUp(engine::KeyCode::Escape);
    Step();
    PressKey(engine::KeyCode::Return);
    EXPECT_EQ(log().Count("Orvo按下返回键"), 1u);
}

}  // namespace
}  // namespace veyra
