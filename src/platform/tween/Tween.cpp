/*
 * Carries out handle calls by writing to the slot and callback record that the handle's index
 * names in the manager. Live() guards them: it yields the manager just while the handle's
 * generation still matches, and otherwise the call changes nothing. Settings store values for the
 * manager's step to read later, while Kill acts at once.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"

namespace engine {

Tween::Tween(TweenManager& manager, std::uint32_t index, std::uint32_t generation)
    : manager_(&manager), index_(index), generation_(generation) {}

TweenManager* Tween::Live() const {
    TweenManager* manager = manager_.get();
    if (manager == nullptr || manager->tearingDown_ || !manager->IsLive(index_, generation_)) return nullptr;
    return manager;
}

bool Tween::IsActive() const { return Live() != nullptr; }

Tween Tween::SetEase(Ease ease) const {
    // The curve is applied to the total time passed, so a change mid-run shifts the value at the
    // next step: halfway through, Linear gives 0.5 but OutQuad gives 0.5 * (2 - 0.5) = 0.75.
    if (TweenManager* manager = Live()) manager->slots_[index_].ease = ease;
    return *this;
}

Tween Tween::SetId(TweenId id) const {
    if (TweenManager* manager = Live()) manager->CallbacksAt(index_).id = std::move(id);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    if (TweenManager* manager = Live()) {
        // The flag mirrors the callback. RunUpdateCallback moves the function out while it runs,
        // so after an OnUpdate(nullptr) from inside, the cleared flag is what keeps the old
        // function from being put back.
        auto& flags = manager->slots_[index_].flags;
        if (callback)
            flags = static_cast<std::uint8_t>(flags | TweenManager::kHasUpdate);
        else
            flags = static_cast<std::uint8_t>(flags & ~TweenManager::kHasUpdate);
        manager->CallbacksAt(index_).onUpdate = std::move(callback);
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (TweenManager* manager = Live()) manager->CallbacksAt(index_).onComplete = std::move(callback);
    return *this;
}

Tween Tween::SetUpdate(bool independentOfTimeScale) const {
    if (TweenManager* manager = Live()) {
        auto& flags = manager->slots_[index_].flags;
        if (independentOfTimeScale)
            flags = static_cast<std::uint8_t>(flags | TweenManager::kUnscaled);
        else
            flags = static_cast<std::uint8_t>(flags & ~TweenManager::kUnscaled);
    }
    return *this;
}

Tween Tween::SetDelay(double seconds) const {
    TweenManager* manager = Live();
    if (manager == nullptr) return *this;
    auto& slot = manager->slots_[index_];
    if (!std::isfinite(seconds)) {
        Log::Warning("Tween::SetDelay: the delay is not a finite number of seconds; ignored");
    } else if ((slot.flags & TweenManager::kStarted) != 0) {
        // Moving the start of a tween that is already moving would make it jump backwards.
        Log::Warning("Tween::SetDelay: the tween has already started; the delay is ignored");
    } else {
        slot.delay = seconds < 0 ? 0 : seconds;
    }
    return *this;
}

Tween Tween::SetLink(const Object& target) const {
    if (TweenManager* manager = Live()) {
        manager->CallbacksAt(index_).link = Ref<const Object>(&target);
        auto& flags = manager->slots_[index_].flags;
        flags = static_cast<std::uint8_t>(flags | TweenManager::kLinked);
    }
    return *this;
}

void Tween::Kill(bool complete) const {
    TweenManager* manager = Live();
    if (manager == nullptr) return;
    // Retiring first raises the generation, so callbacks run by Finish find this handle stale and
    // cannot kill the tween twice. The end value and callbacks stay in the slot until Compact, so
    // Finish can still use them.
    manager->Retire(index_);
    if (complete) manager->Finish(index_);
}

}  // namespace engine
