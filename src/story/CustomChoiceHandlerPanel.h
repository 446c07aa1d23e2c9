#pragma once
// The game's choice panel base: it can register one choice, the first added since the panel was
// made or cleared, and later pick it whatever was clicked. The two special panels build on it: on
// the all-select panel any option leads to the first; on the vanishing panel every option must be
// clicked, each vanishing, before the story goes on with the first.
//
// A click is taken only while the input service processes input. A vanished option takes no more
// clicks (it is made non-interactable as it fades to nothing), so it cannot be counted twice.

#include <functional>

#include "platform/script/choices/ChoiceHandlerPanel.h"

namespace veyra {

class CustomChoiceHandlerPanel : public engine::ChoiceHandlerPanel {
public:
    // Picks the registered choice; empty when none is registered (or it was picked already).
    std::function<void()> invokeButton;
    // Whether a choice is registered (spelled so in the game's code).
    bool isRegisetr = false;
    // Accepted clicks since the last choice was added.
    int currentCount = 0;

    void AddChoiceButton(const engine::ChoiceState& choice) override;
    void RemoveAllChoiceButtons() override;

protected:
    void RegisterChoice(const engine::ChoiceState& choice);
    // Picks the registered choice once; `choice` does not change which one.
    void InvokeChoice(const engine::ChoiceState& choice);
    void ConnectButton(engine::ChoiceHandlerButton& button) override;
    // After the click has been accepted and counted and the option has vanished.
    virtual void OnAcceptedClick(engine::ChoiceHandlerButton& button) = 0;

private:
    void OnClick(engine::ChoiceHandlerButton& button);
};

class AllSelectChoiceHandlePanel final : public CustomChoiceHandlerPanel {
protected:
    void OnAcceptedClick(engine::ChoiceHandlerButton& button) override;
};

class VanishingChoiceHandlerPanel final : public CustomChoiceHandlerPanel {
protected:
    void OnAcceptedClick(engine::ChoiceHandlerButton& button) override;
};

}  // namespace veyra
