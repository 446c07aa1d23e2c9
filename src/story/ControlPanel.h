#pragma once
// The in-game control panel: the row of buttons over the story screen. The game adds a state
// setter, so scripts can show, grey out or hide the history and settings buttons, and a history
// button that plays the screen transition before the history opens.
//
// State codes of SetState, per button:
//   1  shown, usable        2  shown, greyed out (not usable)        3  hidden (left usable)
//   anything else leaves that button as it is.
// SetState always makes the panel opaque and usable first (alpha 1, interactable).
//
// The history button's click raises UITransition, then shows the backlog panel 200 ms later
// (frame-based), which is when the transition covers the screen; while the history is open the
// same click closes it.

#include "platform/core/Object.h"
#include "platform/script/ui/ManagedPanel.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace veyra {

class ControlPanel : public engine::ManagedPanel {
public:
    static constexpr int kShown = 1;
    static constexpr int kGreyed = 2;
    static constexpr int kHidden = 3;
    static constexpr int kHistoryDelayMs = 200;

    // --- set by the designer -------------------------------------------------------------------
    engine::Ref<engine::GameObject> buttons;
    engine::Ref<engine::Button> historyButton;
    engine::Ref<engine::Button> settingsButton;

    void SetState(int history, int setting);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void ApplyState(engine::Button* button, int code);
    void OnHistoryClicked();

    engine::ListenerHandle historyClick_;
    engine::Ref<engine::Button> wiredHistory_;
};

}  // namespace veyra
