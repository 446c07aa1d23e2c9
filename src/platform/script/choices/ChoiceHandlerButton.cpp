/*
 * Keeps a choice on its button and writes its summary to the label; the Button and Text are looked
 * up on each call, so only the choice itself is stored here.
 */
#include "platform/script/choices/ChoiceHandlerButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace engine {

// Adds a missing Button up front instead of at first use.
void ChoiceHandlerButton::Awake() { (void)button(); }

Button& ChoiceHandlerButton::button() {
    if (Button* own = GetComponent<Button>()) return *own;
    return gameObject().AddComponent<Button>();
}

Text* ChoiceHandlerButton::LabelText() const {
    if (Text* own = label.get()) return own;
    return gameObject().GetComponentInChildren<Text>(true);
}

void ChoiceHandlerButton::Initialize(const ChoiceState& choice) {
    choice_ = choice;
    if (Text* text = LabelText()) text->text = choice.summary;
}

}  // namespace engine
