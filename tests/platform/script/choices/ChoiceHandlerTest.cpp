/*
 * Follows choices from AddChoice through a handler panel's buttons to a pick, made by a click or
 * by SelectChoice, and checks what the pick leaves behind: listener calls, a hidden panel and a
 * backlog entry. Choice builds the input and Labels reduces buttons to their texts, so that
 * content and order are compared together. The derived button and panel are reached through scene
 * data that names their registered types. Scenes and the panel list are set before Start, and
 * choices are added after it.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/script/choices/ChoiceHandlerButton.h"
#include "platform/script/choices/ChoiceHandlerPanel.h"
#include "platform/script/printers/PrinterFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace engine::testing {
namespace {

// What the game's derived classes do: a button that changes its label after the base's
// initialisation, and a panel that adds its buttons its own way (a click only counts).
class TaggedButton : public ChoiceHandlerButton {
public:
    void Initialize(const ChoiceState& choice) override {
        // The base call comes first because it fills the label that the suffix is appended to:
        // "One" ends up as "One [sized]".
        ChoiceHandlerButton::Initialize(choice);
        if (Text* text = LabelText()) text->text += " [sized]";
    }
};

class CountingPanel : public ChoiceHandlerPanel {
public:
    int clicks = 0;
    void AddChoiceButton(const ChoiceState& choice) override {
        // A false result ends the add before a button is made. This is where a repeated id stops,
        // so an override that skips the call would lose the duplicate check.
        if (!BeginAdd(choice)) return;
        ChoiceHandlerButton* button = CreateButton(choice);
        if (!button) return;
        // The listener holds a plain pointer to the panel, so the panel has to outlive any click
        // on this button. Nothing here selects the choice; the click only raises the counter.
        button->button().onClick.AddListener([this] { ++clicks; });
        AddButton(*button);
    }
};

ChoiceState Choice(std::string id, std::string summary) {
    ChoiceState choice;
    choice.id = std::move(id);
    choice.summary = std::move(summary);
    // Reads the summary from the choice, since the parameter was moved from on the line above. A
    // summary of "Left" gives the script "@Goto .Left".
    choice.onSelectScript = "@Goto ." + choice.summary;
    return choice;
}

class ChoiceHandlerTest : public PrinterFixture {
protected:
    ChoiceHandlerTest() {
        // Each test constructs the fixture again while the registry is shared, so the static lets
        // both types be registered just once per process.
        static const bool registered = [] {
            ComponentRegistry::Shared().Register<TaggedButton>("TaggedButton").Inherit<ChoiceHandlerButton>();
            ComponentRegistry::Shared().Register<CountingPanel>("CountingPanel").Inherit<ChoiceHandlerPanel>();
            return true;
        }();
        (void)registered;
    }
    // Dereferences the lookup without a check, so it needs a started fixture whose panel list
    // includes the "ButtonList" handler. The test that swaps that panel out looks its handler up
    // by id instead.
    ChoiceHandlerPanel& handler() { return *choices().GetHandler("ButtonList"); }
    static std::vector<std::string> Labels(const std::vector<ChoiceHandlerButton*>& buttons) {
        std::vector<std::string> out;
        // Every button passed in must have a label, as the pointer is used unchecked.
        for (const ChoiceHandlerButton* b : buttons) out.push_back(b->LabelText()->text);
        return out;
    }
};

TEST_F(ChoiceHandlerTest, ButtonsAreBuiltUnderTheContainerOnceEachAndTheFirstTakesTheFocus) {
    Start();
    ASSERT_NE(choices().GetHandler(choices().DefaultHandlerId()), nullptr) << "ButtonList by default";
    EXPECT_FALSE(handler().Visible());
    EXPECT_TRUE(choices().AddChoice("ButtonList", Choice("a", "Wait with her")));
    ChoiceState placed = Choice("b", "Go back inside");
    // Only the second choice carries a position, and it must reach the anchored position of that
    // choice's button.
    placed.buttonPosition = Vec2{120, -40};
    EXPECT_TRUE(choices().AddChoice("ButtonList", placed));
    // A repeated id still counts as success: the call returns true, yet the button and choice
    // counts below stay at 2.
    EXPECT_TRUE(choices().AddChoice("ButtonList", Choice("a", "Wait with her"))) << "already there";
    EXPECT_TRUE(handler().Visible());

    const auto buttons = handler().buttons();
    ASSERT_EQ(buttons.size(), 2u) << "the same id gets no second button";
    GameObject* container = handler().buttonsContainer.get();
    for (ChoiceHandlerButton* button : buttons) EXPECT_EQ(button->gameObject().parent(), container);
    EXPECT_EQ(Labels(buttons), (std::vector<std::string>{"Wait with her", "Go back inside"}));
    EXPECT_FLOAT_EQ(buttons[1]->gameObject().rectTransform().anchoredPosition.x, 120);
    EXPECT_EQ(buttons[0]->choiceState(), Choice("a", "Wait with her"));
    ASSERT_NE(EventSystem::current(), nullptr);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), &buttons[0]->gameObject());
    EXPECT_EQ(choices().Choices("ButtonList").size(), 2u);
    EXPECT_FALSE(log().HasErrors());
}

TEST_F(ChoiceHandlerTest, AClickRaisesTheChoiceHidesTheHandlerAndRecordsTheBacklog) {
    Start();
    std::vector<ChoiceState> picked;
    choices().onChoiceSelected.AddListener([&](const ChoiceState& c) {
        picked.push_back(c);
        EXPECT_FALSE(handler().Visible()) << "hidden before listeners hear of it";
    });
    (void)choices().AddChoice("ButtonList", Choice("a", "Left"));
    (void)choices().AddChoice("ButtonList", Choice("b", "Right"));
    const auto buttons = handler().buttons();
    // The second button is clicked first, so a pick that merely took the first choice would show
    // up as "Left" instead of "Right".
    buttons[1]->button().Click();
    buttons[0]->button().Click();  // the same frame: ignored
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], Choice("b", "Right"));
    Step();
    EXPECT_TRUE(handler().buttons().empty()) << "cleared once hidden";
    ASSERT_EQ(backlog()->messages().size(), 1u);
    EXPECT_TRUE(backlog()->messages()[0].Choice);
    // The entry lists all the offered choices in the order they were added, one to a line. "Left"
    // was passed over and is wrapped in a half-transparent colour tag, while the picked "Right"
    // stays plain.
    EXPECT_EQ(backlog()->messages()[0].text, "<color=#FFFFFF80>Left</color>\nRight");

    // The next choices after a pick start a fresh list.
    (void)choices().AddChoice("ButtonList", Choice("c", "Onward"));
    EXPECT_EQ(Labels(handler().buttons()), std::vector<std::string>{"Onward"});
    // Picking by id reaches the same listener as a click, which brings the count of picks to 2.
    EXPECT_TRUE(choices().SelectChoice("ButtonList", "c"));
    EXPECT_EQ(picked.size(), 2u);
}

TEST_F(ChoiceHandlerTest, AListenerOfferingTheNextChoicesAtOnceKeepsThemOnScreen) {
    WriteScene("Panels/Choices", ChoicesScene("Choices", "ButtonList", /*fadeTime*/ 0.3));
    Start();
    // The listener adds a new choice while the pick of the old one is still being handled, which
    // is when the handler is on its way out.
    choices().onChoiceSelected.AddListener(
        [&](const ChoiceState&) { (void)choices().AddChoice("ButtonList", Choice("n", "Next")); });
    (void)choices().AddChoice("ButtonList", Choice("a", "First"));
    // Half a second is longer than the 0.3 second fade, so the panel is fully shown before the
    // pick. The same wait after the pick gives a hide time to finish, and "Next" must still be
    // there when it has.
    StepSeconds(0.5);
    ASSERT_TRUE(choices().SelectChoice("ButtonList", "a"));
    StepSeconds(0.5);
    EXPECT_TRUE(handler().Visible());
    EXPECT_EQ(Labels(handler().buttons()), std::vector<std::string>{"Next"});
}

TEST_F(ChoiceHandlerTest, VisibleChoicesListsShownHandlersInOrder) {
    WriteScene("Panels/Side", ChoicesScene("Side", "Side"));
    game["ui"]["panels"] = {"Panels/Dialogue", "Panels/Choices", "Panels/Side", "Panels/Backlog"};
    Start();
    (void)choices().AddChoice("Side", Choice("s", "Side one"));
    (void)choices().AddChoice("ButtonList", Choice("a", "Main one"));
    (void)choices().AddChoice("ButtonList", Choice("b", "Main two"));
    EXPECT_EQ(Labels(choices().VisibleChoices()), (std::vector<std::string>{"Main one", "Main two", "Side one"}));
    // Hiding a handler is enough to take its choices out of the list; they need not be removed.
    choices().GetHandler("Side")->Hide();
    EXPECT_EQ(Labels(choices().VisibleChoices()), (std::vector<std::string>{"Main one", "Main two"}));
    choices().RemoveChoice("ButtonList", "a");
    EXPECT_EQ(Labels(choices().VisibleChoices()), std::vector<std::string>{"Main two"});

    // The lock is set on the button, and SelectChoice respects it by returning false, so picking
    // by id cannot get past a disabled button.
    handler().buttons()[0]->button().interactable = false;  // a locked choice
    EXPECT_FALSE(choices().SelectChoice("ButtonList", "b"));
    choices().ClearChoices("ButtonList");
    EXPECT_TRUE(choices().VisibleChoices().empty());
}

TEST_F(ChoiceHandlerTest, MissingTemplatesAndHandlersAreLogged) {
    Start();
    ChoiceState odd = Choice("x", "Odd");
    // No scene is written under this path, so the template cannot be built. The add must then
    // fail, log the path and leave no button behind.
    odd.buttonPath = "Buttons/Nowhere";
    EXPECT_FALSE(choices().AddChoice("ButtonList", odd));
    EXPECT_TRUE(
        log().Contains("Choice handler 'ButtonList': the choice \"Odd\" has no button: the template 'Buttons/Nowhere' "
                       "could not be built"));
    EXPECT_FALSE(choices().AddChoice("Nobody", Choice("y", "Lost")));
    EXPECT_TRUE(log().Contains("Choices: there is no choice handler 'Nobody' for the choice \"Lost\""));
    EXPECT_TRUE(handler().buttons().empty());
}

TEST_F(ChoiceHandlerTest, DerivedPanelsAndButtonsChangeTheSteps) {
    WriteScene("Buttons/Tagged", ButtonScene("Tagged", "TaggedButton"));
    Json scene = ChoicesScene("Counting", "Counting");
    // Turns a standard choices scene into one for the derived panel by changing the first
    // component of the first object. These indexes depend on the layout ChoicesScene produces, so
    // a change there must be matched here.
    scene["objects"][0]["components"][0]["type"] = "CountingPanel";
    scene["objects"][0]["components"][0]["defaultButtonTemplate"] = "Buttons/Tagged";
    WriteScene("Panels/Counting", scene);
    game["ui"]["panels"] = {"Panels/Dialogue", "Panels/Counting", "Panels/Backlog"};
    Start();
    int picks = 0;
    choices().onChoiceSelected.AddListener([&](const ChoiceState&) { ++picks; });
    (void)choices().AddChoice("Counting", Choice("a", "One"));
    (void)choices().AddChoice("Counting", Choice("a", "One"));
    auto* panel = dynamic_cast<CountingPanel*>(choices().GetHandler("Counting"));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->buttons().size(), 1u) << "the base's duplicate check still applies";
    EXPECT_EQ(panel->buttons()[0]->LabelText()->text, "One [sized]");
    panel->buttons()[0]->button().Click();
    EXPECT_EQ(panel->clicks, 1);
    EXPECT_EQ(picks, 0) << "the derived panel's click does not pick";
}

}  // namespace
}  // namespace engine::testing
