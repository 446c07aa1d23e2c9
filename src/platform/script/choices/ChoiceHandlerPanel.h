#pragma once
// A choice handler: the managed panel that holds the buttons of the choices a script offers. The
// choice handler service (ChoiceHandlerManager) finds it through the UI service by `handlerId` and
// adds the choices; a click on a button picks its choice.
//
// Extension points, for the game's special panels (which derive from this class):
//   AddChoiceButton     the whole "add" step; the base runs, in order: BeginAdd (a pending clear
//                       happens; a choice whose id already has a button is skipped), CreateButton
//                       (built from the default or the choice's own template under the buttons
//                       container, initialised, placed), ConnectButton (a click picks the choice),
//                       AddButton (into the list; the first one gets the focus). An override calls
//                       the steps it keeps, in that order.
//   RemoveChoiceButton, RemoveAllChoiceButtons   the removals.
//   HandleChoice        a pick: a backlog entry, then the panel hides (the buttons are cleared once
//                       it has faded out, or by the next AddChoiceButton), then the choice service's
//                       onChoiceSelected is raised. Picks after the first are ignored until a new
//                       choice is added.

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/script/choices/ChoiceState.h"
#include "platform/script/ui/ManagedPanel.h"

namespace engine {

class ChoiceHandlerButton;
class GameObject;

class ChoiceHandlerPanel : public ManagedPanel {
public:
    // --- set by the designer -------------------------------------------------------------------
    std::string handlerId;
    // Where buttons go; the panel's own object when unset.
    Ref<GameObject> buttonsContainer;
    // Scene template of a button, for choices that name none.
    std::string defaultButtonTemplate;
    // Every pick adds an entry with all the options to the backlog panel.
    bool addChoicesToBacklog = true;

    ChoiceHandlerPanel() = default;
    ChoiceHandlerPanel(const ChoiceHandlerPanel&) = delete;
    ChoiceHandlerPanel& operator=(const ChoiceHandlerPanel&) = delete;

    virtual void AddChoiceButton(const ChoiceState& choice);
    virtual void RemoveChoiceButton(const std::string& choiceId);
    virtual void RemoveAllChoiceButtons();
    virtual void HandleChoice(const ChoiceState& choice);

    // The live buttons, in the order they were added.
    [[nodiscard]] std::vector<ChoiceHandlerButton*> buttons() const;
    [[nodiscard]] ChoiceHandlerButton* FindButton(const std::string& choiceId) const;
    // A pick is being hidden away; the buttons go with the next add or once the fade is over.
    [[nodiscard]] bool ClearPending() const { return clearPending_; }

protected:
    // False when the choice must not get a button (it already has one).
    bool BeginAdd(const ChoiceState& choice);
    // Builds, initialises and places the choice's button; null (logged) when it cannot.
    ChoiceHandlerButton* CreateButton(const ChoiceState& choice);
    // The base's click: HandleChoice with the button's choice.
    virtual void ConnectButton(ChoiceHandlerButton& button);
    void AddButton(ChoiceHandlerButton& button);

    // The first button, so keyboard play starts on a choice.
    [[nodiscard]] GameObject* FindFocusObject() override;

private:
    [[nodiscard]] Task<> ClearAfterHideAsync();

    std::vector<Ref<ChoiceHandlerButton>> buttons_;
    bool clearPending_ = false;
};

}  // namespace engine
