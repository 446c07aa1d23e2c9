/*
 * Turns a series of button presses into one awaitable step. StartGame sets the counters, attaches
 * Click to the button and suspends until the flag `start` drops; Click counts and drops the flag
 * on the final press. The flag is the only link between the two, so each path that ends the wait
 * early clears it as well.
 */
#include "story/PointUI.h"

#include "platform/async/FrameWait.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/backlog/BacklogPanel.h"
#include "platform/script/localization/TextManager.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "story/CustomChoiceButton.h"

namespace veyra {

void PointUI::Resize() {
    if (choiceHandlerButton) choiceHandlerButton->AdjustSize();
}

// The connected flag makes repeated calls do nothing, so each exit path can call this without
// knowing whether another already did.
void PointUI::Disconnect() {
    if (connected_ && button) button->onClick.RemoveListener(clickHandle_);
    connected_ = false;
}

engine::Task<> PointUI::StartGame(std::string pressText, int count, float growth, bool reset,
                                  engine::CancellationToken token) {
    // Without a reset the label keeps the size that earlier presses gave it.
    if (reset && buttonText) buttonText->fontSize = kResetFontSize;
    start = true;
    currentCount = 0;
    addSize = growth;
    text = std::move(pressText);
    maxCount = count;
    Resize();
    // Drops the handler of a run still in progress; with two attached, one press would count
    // twice.
    Disconnect();
    if (button) {
        clickHandle_ = button->onClick.AddListener([self = engine::Ref<PointUI>(this)] {
            if (self) self->Click();
        });
        connected_ = true;
    }
    // Cancelled (the frame unwinds past here), the press no longer leads anywhere and must not be
    // counted later.
    struct Abandon {
        engine::Ref<PointUI> panel;
        bool finished = false;
        ~Abandon() {
            if (finished || !panel) return;
            panel->start = false;
            panel->Disconnect();
        }
    } abandon{engine::Ref<PointUI>(this)};
    const engine::Ref<PointUI> self(this);
    // Also ends the wait when the panel is gone, since nothing could clear the flag then.
    const auto done = [self] { return !self || !self->start; };
    // A named awaiter: GCC 12 destroys some awaited temporaries twice (seen under the sanitizer as
    // a Ref released twice).
    auto waiting = engine::WaitUntil(done, token);
    co_await waiting;
    abandon.finished = true;
}

void PointUI::Click() {
    if (!start) return;
    ++currentCount;
    // With maxCount 3, presses 1 and 2 take this branch and press 3 finishes; a count of 1 or less
    // finishes on the first press.
    if (currentCount < maxCount) {
        engine::Log::Info("Press " + std::to_string(currentCount) + " of " + std::to_string(maxCount) + ": " + text);
        auto* ui = uiManager() ? uiManager() : engine::ScriptEngine::GetService<engine::UIManager>();
        auto* backlog = ui ? ui->GetUI<engine::BacklogPanel>() : nullptr;
        if (!backlog) return;
        std::string summary;
        if (auto* texts = engine::ScriptEngine::GetService<engine::TextManager>())
            summary = texts->GetScriptText(kChoiceScript, kChoiceTextId);
        if (summary.empty()) summary = text;
        backlog->AddChoice({{summary, true}});
        // An addSize of 0.1 adds 7 points a press: 80, 87, 94.
        if (buttonText) buttonText->fontSize += addSize * kPointsPerStep;
        Resize();
        return;
    }
    start = false;
    Disconnect();
    engine::Log::Info("Presses done: " + text);
    Hide();
}

void PointUI::OnDestroy() {
    Disconnect();
    ManagedPanel::OnDestroy();
}

}  // namespace veyra
