/*
 * Handles clicks on choice buttons that vanish when taken, and picks the first registered choice
 * when the derived panel decides it is time. Adding a choice creates its button, connects it and
 * stores the first choice as a callable. An accepted click is counted and hides its button, then
 * goes to OnAcceptedClick, which calls InvokeChoice at once or only after the last option. The
 * registration flag stays set after a pick, so another choice can register only once the buttons
 * have been cleared.
 */
#include "story/CustomChoiceHandlerPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/backlog/BacklogPanel.h"
#include "platform/script/choices/ChoiceHandlerButton.h"
#include "platform/script/input/InputManager.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace veyra {

void CustomChoiceHandlerPanel::AddChoiceButton(const engine::ChoiceState& choice) {
    if (!BeginAdd(choice)) return;
    engine::ChoiceHandlerButton* button = CreateButton(choice);
    if (!button) return;
    ConnectButton(*button);
    // Registered only once its button exists, so a choice that was refused or got no button can
    // never become the one picked.
    RegisterChoice(choice);
    AddButton(*button);
    currentCount = 0;
}

void CustomChoiceHandlerPanel::RemoveAllChoiceButtons() {
    ChoiceHandlerPanel::RemoveAllChoiceButtons();
    isRegisetr = false;
    invokeButton = nullptr;
}

void CustomChoiceHandlerPanel::RegisterChoice(const engine::ChoiceState& choice) {
    if (isRegisetr) return;
    isRegisetr = true;
    // Holds a copy of the choice and a checked reference to the panel, so calling it after the
    // panel is gone does nothing.
    invokeButton = [panel = engine::Ref<CustomChoiceHandlerPanel>(this), choice] {
        if (panel) panel->HandleChoice(choice);
    };
}

void CustomChoiceHandlerPanel::InvokeChoice(const engine::ChoiceState&) {
    // Moved out before the call: picking may clear the panel, and RemoveAllChoiceButtons resets
    // invokeButton, which would destroy the function while it runs. It also makes a second call do
    // nothing.
    auto pick = std::move(invokeButton);
    invokeButton = nullptr;
    if (pick) pick();
}

void CustomChoiceHandlerPanel::ConnectButton(engine::ChoiceHandlerButton& button) {
    button.button().onClick.AddListener([panel = engine::Ref<CustomChoiceHandlerPanel>(this),
                                         pressed = engine::Ref<engine::ChoiceHandlerButton>(button)] {
        if (panel && pressed) panel->OnClick(*pressed);
    });
}

void CustomChoiceHandlerPanel::OnClick(engine::ChoiceHandlerButton& button) {
    const auto* input = engine::ScriptEngine::GetService<engine::InputManager>();
    if (!input || !input->ProcessInput()) return;
    engine::Button& widget = button.button();
    if (!widget.interactable) return;  // vanished already
    ++currentCount;
    auto* group = button.GetComponent<engine::CanvasGroup>();
    if (!group) group = &button.gameObject().AddComponent<engine::CanvasGroup>();
    // The button becomes invisible but is not removed here, so buttons().size() still counts it
    // when compared with currentCount.
    group->alpha = 0;
    widget.interactable = false;
    engine::Log::Info("Choice vanished: " + button.choiceState().summary + " (" + std::to_string(currentCount) +
                      " of " + std::to_string(buttons().size()) + ")");
    OnAcceptedClick(button);
}

void AllSelectChoiceHandlePanel::OnAcceptedClick(engine::ChoiceHandlerButton& button) {
    InvokeChoice(button.choiceState());
}

void VanishingChoiceHandlerPanel::OnAcceptedClick(engine::ChoiceHandlerButton& button) {
    // Copied first, so the summary can still be read below even if the pick clears the buttons.
    const engine::ChoiceState clicked = button.choiceState();
    // With three options, the first two clicks give 1 and 2 and only vanish; the third gives 3 and
    // picks.
    if (currentCount == static_cast<int>(buttons().size())) InvokeChoice(clicked);
    auto* ui = uiManager() ? uiManager() : engine::ScriptEngine::GetService<engine::UIManager>();
    if (auto* backlog = ui ? ui->GetUI<engine::BacklogPanel>() : nullptr) backlog->AddChoice({{clicked.summary, true}});
}

}  // namespace veyra
