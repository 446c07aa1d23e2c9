#pragma once
// A handle to one running tween, returned by TweenManager::To (and Tweens::To, TweenAlpha). It is a
// small value: copy it, keep it in a component, let it go. Once its tween has completed or been
// killed the handle is stale: every setting becomes a no-op, IsActive() reads false, and it never
// reaches the tween that later reuses the same storage. It also reads stale once the world (and
// with it the tween manager) is gone.
//
// Settings chain and each returns a copy of the handle, so keep it by value:
//     Tween fade = world.tweens().To(get, set, 0.0f, 0.3).SetId(this).OnComplete(done);
// Settings take effect from the tween's next step; a tween made this frame has not stepped yet, so
// everything set in the same statement (or the same frame) applies from its start.

#include <cstdint>
#include <functional>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenId.h"

namespace engine {

class TweenManager;

class Tween {
public:
    // An empty handle, never active; what a failed To returns.
    Tween() = default;

    // True while the tween is waiting out its delay or running.
    [[nodiscard]] bool IsActive() const;

    // Default: kDefaultEase (OutQuad).
    Tween SetEase(Ease ease) const;
    Tween SetId(TweenId id) const;
    // Runs after every step that writes the value: the first step, each step in which the tween's
    // clock moved (none while it stands still), and the completing step, after the end value is
    // set and before OnComplete.
    Tween OnUpdate(std::function<void()> callback) const;
    // Runs once, on the step that reaches the end value, after OnUpdate. Never after a plain kill.
    Tween OnComplete(std::function<void()> callback) const;
    // false (default): game time, frozen by time scale 0; true: unscaled time, for UI that must
    // keep moving while the game is paused.
    Tween SetUpdate(bool independentOfTimeScale) const;
    // Seconds to wait before the start value is read and the tween begins to move.
    Tween SetDelay(double seconds) const;
    // Ties the tween to the object it animates: once that object is freed the tween ends quietly,
    // with no further setter call and no callbacks.
    Tween SetLink(const Object& target) const;

    // Stops the tween. Without `complete` no callback runs; with it the end value is set and
    // OnUpdate then OnComplete run, as if it had finished.
    void Kill(bool complete = false) const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.manager_ == b.manager_ && a.index_ == b.index_ && a.generation_ == b.generation_;
    }

private:
    friend class TweenManager;
    Tween(TweenManager& manager, std::uint32_t index, std::uint32_t generation);

    // The manager, when the tween this handle names is still live there.
    [[nodiscard]] TweenManager* Live() const;

    Ref<TweenManager> manager_;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
