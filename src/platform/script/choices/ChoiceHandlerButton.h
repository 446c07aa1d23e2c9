#pragma once
// One choice's button inside a choice handler panel. The panel builds it from a template, calls
// Initialize with the choice and connects the Button's click (by default to its HandleChoice).
// The game derives from it to size the label to its text after the base's Initialize.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/script/choices/ChoiceState.h"

namespace engine {

class Button;
class Text;

class ChoiceHandlerButton : public Component {
public:
    // --- set by the designer -------------------------------------------------------------------
    // Shows the summary; when unset, the first Text on the button or below it does.
    Ref<Text> label;

    ChoiceHandlerButton() = default;
    ChoiceHandlerButton(const ChoiceHandlerButton&) = delete;
    ChoiceHandlerButton& operator=(const ChoiceHandlerButton&) = delete;

    // Keeps the choice and puts its summary on the label.
    virtual void Initialize(const ChoiceState& choice);
    [[nodiscard]] const ChoiceState& choiceState() const { return choice_; }
    // The Button on the same object (added when the template has none).
    [[nodiscard]] Button& button();
    // The label Initialize writes to, or null.
    [[nodiscard]] Text* LabelText() const;

protected:
    void Awake() override;

private:
    ChoiceState choice_;
};

}  // namespace engine
