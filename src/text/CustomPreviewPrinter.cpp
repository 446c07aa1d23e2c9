/*
 * Runs the preview as a chain of passes. StartPrinting works out the delay and launches
 * RevealTextOverTimeAsync, which reveals the text, holds it for GetDelayForText and, when
 * repeating, calls StartPrinting again. The passes share revealCTS_: a new start cancels the old
 * source before replacing it, and a pass checks its own token after the reveal and after the hold,
 * before it touches the printer's state.
 */
#include "text/CustomPreviewPrinter.h"

#include <algorithm>
#include <stdexcept>

#include "platform/async/FrameWait.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/printers/RevealableText.h"
#include "platform/script/printers/TextPrinterManager.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/ui/Text.h"

namespace veyra {

// The text is checked before the panel is joined, so a badly set up printer throws without leaving
// a listener behind. With no panel above it, the printer starts only through direct calls.
void CustomPreviewPrinter::Awake() {
    engine::Text* text = revealableText.get();
    revealable_ = text ? text->GetComponent<engine::RevealableText>() : nullptr;
    if (!revealable_)
        throw std::runtime_error("The field 'revealableText' of the preview printer " + gameObject().Path() +
                                 " is either not assigned or is not a revealable text");
    revealer_ = std::make_unique<engine::TextRevealer>(*revealable_);
    panel_ = GetComponentInParent<engine::ManagedPanel>(true);
    if (engine::ManagedPanel* panel = panel_.get())
        visibilityHandle_ =
            panel->onVisibilityChanged.AddListener([this](bool visible) { HandleRootVisibilityChanged(visible); });
}

// The panel is left first so that no visibility change can start a pass during the teardown. It
// may already be gone, hence the check.
void CustomPreviewPrinter::OnDestroy() {
    if (engine::ManagedPanel* panel = panel_.get()) panel->onVisibilityChanged.RemoveListener(visibilityHandle_);
    visibilityHandle_ = {};
    CancelLoop();
    revealCTS_.reset();
    lifetime_.End();
}

// Clears printing_ here because a cancelled pass returns without doing so. The source itself stays
// alive for a pass still unwinding.
void CustomPreviewPrinter::CancelLoop() {
    if (revealCTS_) revealCTS_->Cancel();
    printing_ = false;
}

void CustomPreviewPrinter::HandleRootVisibilityChanged(bool visible) {
    if (visible)
        StartPrinting();
    else
        CancelLoop();
}

// The choice is stored, so it also holds for later passes started by the panel becoming visible.
void CustomPreviewPrinter::StartPrint(bool repeatPrint) {
    repeat = repeatPrint;
    StartPrinting();
}

void CustomPreviewPrinter::StartPrinting() {
    CancelLoop();
    engine::RevealableText* text = revealable_.get();
    if (!text) return;
    text->SetRevealProgress(0);
    text->Rebuild();
    const auto* printers = engine::ScriptEngine::GetService<engine::TextPrinterManager>();
    const float maxDelay =
        printers ? printers->settings().maxRevealDelay : engine::TextPrinterManager::Settings{}.maxRevealDelay;
    const float speed = printers ? printers->BaseRevealSpeed() : engine::TextPrinterManager::kDefaultRevealSpeed;
    // Speed shortens the delay linearly: with a maximum of 0.1 s, speed 0.75 gives 0.025 s and
    // speed 0 the full 0.1 s.
    const float revealDelay = maxDelay * (1 - std::clamp(speed, 0.0f, 1.0f));
    // At full speed the text appears whole and no pass starts: printing_ stays false, passes_ does
    // not grow and `repeat` has no effect.
    if (revealDelay <= 0) {
        text->SetRevealProgress(1);
        return;
    }
    // The old source goes only now: a pass it cancelled may still be unwinding on its token.
    // Linked to the printer's lifetime: a pass ends with the printer, whatever ends it.
    revealCTS_ = std::make_unique<engine::CancellationTokenSource>(
        std::initializer_list<engine::CancellationToken>{lifetime_.Token()});
    // Set before the launch, so that a pass which ended within the call would not be marked as
    // running afterwards.
    printing_ = true;
    RevealTextOverTimeAsync(revealDelay, revealCTS_->Token()).Forget();
}

engine::Task<> CustomPreviewPrinter::RevealTextOverTimeAsync(float revealDelay, engine::CancellationToken token) {
    ++passes_;
    co_await revealer_->RevealAsync(revealDelay, token);
    if (token.IsCancellationRequested()) co_return;
    engine::World& w = world();
    const engine::Text* text = revealableText.get();
    // The deadline is fixed once, so a change of the auto-play setting shows in the next pass.
    // Unscaled time keeps the hold independent of the game's time scale.
    const double waitUntil = w.time().unscaledTime() + GetDelayForText(text ? text->text : std::string());
    while (w.time().unscaledTime() < waitUntil) {
        co_await engine::EndOfFrame(token);
    }
    // A cancelled pass must stop here, or it would clear the flag of its successor and start yet
    // another pass.
    if (token.IsCancellationRequested()) co_return;
    printing_ = false;
    // This replaces the source of the pass now ending, which is fine as nothing follows. `repeat`
    // is read only here, so switching it off lets the current line finish.
    if (repeat) StartPrinting();
}

float CustomPreviewPrinter::GetDelayForText(const std::string& text) const {
    const auto* printers = engine::ScriptEngine::GetService<engine::TextPrinterManager>();
    const auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>();
    const float maxWait =
        printers ? printers->settings().maxAutoWaitDelay : engine::TextPrinterManager::Settings{}.maxAutoWaitDelay;
    const float autoDelay = printers ? printers->BaseAutoDelay() : engine::TextPrinterManager::kDefaultAutoDelay;
    const float minimum = player ? player->MinAutoPlayDelay() : engine::ScriptPlayer::kDefaultMinAutoPlayDelay;
    // With a maximum of 0.1 s per character, an auto delay of 0.5 and 40 letters and digits the
    // wait is 2 s. A text without letters or digits gives 0, and the minimum applies.
    const float printDelay = maxWait * std::clamp(autoDelay, 0.0f, 1.0f) *
                             static_cast<float>(engine::TextPrinterManager::CountLettersAndDigits(text));
    return std::max(printDelay, minimum);
}

}  // namespace veyra
