#pragma once
// The fake backlog: a prepared look-alike of the history screen that the story opens once and the
// player has to close to go on. Closing it unlocks G_Achievement_3 (every time it is closed).
//
// When things happen:
//   Show()   clears `close` at once (so a second fake backlog in one run waits again), then shows
//            the panel 100 ms later (frame-based).
//   Open()   completes once the player closed it, or once the panel was hidden some other way (a
//            reset or load hides every panel); a cancelled token ends it with the cancellation.
//   closeBtn's click (wired on enable, unwired on disable): hide, `close` = true, the achievement.

#include "platform/async/CancellationToken.h"
#include "platform/async/Lifetime.h"
#include "platform/async/Task.h"
#include "platform/core/Object.h"
#include "platform/script/ui/IManagedUI.h"
#include "platform/script/ui/ManagedPanel.h"

namespace engine {
class Button;
}

namespace veyra {

// How the fake backlog command finds the panel through the UI service.
class IBackLogFakeUI : public virtual engine::IManagedUI {
public:
    [[nodiscard]] virtual engine::Task<> Open(engine::CancellationToken token = {}) = 0;
};

class BackLogFakePanel : public engine::ManagedPanel, public IBackLogFakeUI {
public:
    static constexpr int kShowDelayMs = 100;

    // --- set by the designer -------------------------------------------------------------------
    engine::Ref<engine::Button> closeBtn;

    // Whether the player has closed the panel since it was last shown.
    bool close = false;

    void Show() override;
    // Not a coroutine itself: a call through the interface adjusts `this` in a thunk, which is no
    // place for a coroutine frame to be made.
    [[nodiscard]] engine::Task<> Open(engine::CancellationToken token = {}) override {
        return WaitForClose(std::move(token));
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void HandleVisibilityChanged(bool visible) override;

private:
    void Close();
    [[nodiscard]] engine::Task<> ShowLater();
    [[nodiscard]] engine::Task<> WaitForClose(engine::CancellationToken token);

    engine::ListenerHandle closeClick_;
    engine::Ref<engine::Button> wired_;
    // Hidden by something other than the close button while the story waited.
    bool dismissed_ = false;
    bool closing_ = false;
    unsigned showGeneration_ = 0;
    // The delayed show ends with the panel.
    engine::Lifetime lifetime_;
};

}  // namespace veyra
