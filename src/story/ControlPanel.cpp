/*
 * Wires the history button to open or close the backlog, and lets scripts set how the history and
 * settings buttons appear. A click either hides an open history at once or raises the transition
 * and starts a detached task that shows the history after the delay. SetState works apart from
 * this and changes only the panel's canvas group and the two buttons.
 */
#include "story/ControlPanel.h"

#include "platform/async/FrameWait.h"
#include "platform/core/GameObject.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/backlog/BacklogPanel.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "story/UITransition.h"

namespace veyra {

namespace {

// Uses nothing of the ControlPanel, so the task can finish even if that panel is destroyed during
// the wait. The UI service is looked up after the wait for the same reason, and a missing service
// or panel ends it quietly.
engine::Task<> ShowHistoryLater() {
    co_await engine::Delay(ControlPanel::kHistoryDelayMs, engine::DelayType::DeltaTime);
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    if (!ui) co_return;
    if (auto* history = ui->GetUI<engine::BacklogPanel>()) history->Show();
}

}  // namespace

void ControlPanel::Awake() {
    ManagedPanel::Awake();
    if (engine::Button* button = historyButton.get()) {
        historyClick_ = button->onClick.AddListener([this] { OnHistoryClicked(); });
        // Remembers the button that was actually wired, so OnDestroy removes the listener from
        // that one even if historyButton has been pointed elsewhere since.
        wiredHistory_ = button;
    }
}

void ControlPanel::OnDestroy() {
    if (engine::Button* button = wiredHistory_.get()) button->onClick.RemoveListener(historyClick_);
    wiredHistory_ = nullptr;
}

void ControlPanel::OnHistoryClicked() {
    // The same button closes an open history.
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    if (auto* history = ui ? ui->GetUI<engine::BacklogPanel>() : nullptr; history && history->Visible()) {
        history->Hide();
        return;
    }
    UITransition::Raise();
    ShowHistoryLater().Forget();
}

void ControlPanel::SetState(int history, int setting) {
    engine::CanvasGroup& group = canvasGroup();
    group.alpha = 1;
    group.interactable = true;
    // SetState(2, 0), for example, greys the history button and leaves the settings button
    // untouched, since 0 matches no case.
    ApplyState(historyButton.get(), history);
    ApplyState(settingsButton.get(), setting);
}

void ControlPanel::ApplyState(engine::Button* button, int code) {
    if (!button) return;
    switch (code) {
        case kShown:
            button->gameObject().SetActive(true);
            button->interactable = true;
            break;
        case kGreyed:
            button->gameObject().SetActive(true);
            button->interactable = false;
            break;
        case kHidden:
            button->gameObject().SetActive(false);
            button->interactable = true;
            break;
        default: break;
    }
}

}  // namespace veyra
