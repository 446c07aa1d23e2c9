/*
 * Runs a panel that a waiting coroutine can watch until it is dismissed. Show resets the two
 * flags, close and dismissed_, and starts a delayed show; WaitForClose then polls those flags,
 * which Close and HandleVisibilityChanged set.
 */
#include "story/BackLogFakePanel.h"

#include "platform/async/FrameWait.h"
#include "platform/ui/Button.h"
#include "progress/AchievementManager.h"

namespace veyra {

void BackLogFakePanel::OnEnable() {
    // wired_ remembers the button that got the listener, so enabling twice adds one listener and
    // OnDisable removes it from that same button, even if closeBtn has changed.
    if (engine::Button* button = closeBtn.get(); button && !wired_) {
        closeClick_ = button->onClick.AddListener([this] { Close(); });
        wired_ = button;
    }
}

void BackLogFakePanel::OnDisable() {
    if (engine::Button* button = wired_.get()) button->onClick.RemoveListener(closeClick_);
    wired_ = nullptr;
    closeClick_ = {};
}

void BackLogFakePanel::Show() {
    close = false;
    dismissed_ = false;
    ShowLater().Forget(lifetime_.Token());
}

engine::Task<> BackLogFakePanel::ShowLater() {
    // Two calls to Show within 100 ms get generations 1 and 2; the first wakes, sees 2 and ends,
    // so the panel is shown once.
    const unsigned generation = ++showGeneration_;
    co_await engine::Delay(kShowDelayMs, engine::DelayType::DeltaTime, lifetime_.Token());
    // Closed, or shown again, during the delay: that later call decides.
    if (close || generation != showGeneration_) co_return;
    ManagedPanel::Show();
}

void BackLogFakePanel::HandleVisibilityChanged(bool visible) {
    ManagedPanel::HandleVisibilityChanged(visible);
    if (!visible && !closing_) dismissed_ = true;
}

engine::Task<> BackLogFakePanel::WaitForClose(engine::CancellationToken token) {
    // The condition tests the Ref first, so the wait also ends if the panel is destroyed.
    const engine::Ref<BackLogFakePanel> self(this);
    // Named: a capturing temporary inside the co_await expression is destroyed twice by GCC 12.
    const auto closed = [self] { return !self || self->close || self->dismissed_; };
    co_await engine::WaitUntil(closed, token);
}

void BackLogFakePanel::Close() {
    // Set around Hide so that the visibility change it causes is not taken for an outside
    // dismissal.
    closing_ = true;
    Hide();
    closing_ = false;
    close = true;
    AchievementManager::UnlockAchievement(Achievement::G_Achievement_3);
}

}  // namespace veyra
