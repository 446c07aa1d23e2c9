/*
 * Forwards each static call to the tween manager of whichever world is current at that moment,
 * turning a missing world into an empty handle, zero or false.
 */
#include "platform/tween/Tweens.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

namespace {

TweenManager* CurrentTweens(std::string_view call) {
    World* world = World::Current();
    if (world == nullptr) {
        Log::Error(std::string("Tweens::") + std::string(call) + ": no world is running");
        return nullptr;
    }
    // World::tweens() builds the manager on first use, so there is one to point at even before any
    // tween was made.
    return &world->tweens();
}

}  // namespace

Tween Tweens::To(TweenManager::Getter getter, TweenManager::Setter setter, float endValue, double duration) {
    TweenManager* tweens = CurrentTweens("To");
    return tweens ? tweens->To(std::move(getter), std::move(setter), endValue, duration) : Tween{};
}

int Tweens::Kill(const TweenId& id, bool complete) {
    TweenManager* tweens = CurrentTweens("Kill");
    return tweens ? tweens->Kill(id, complete) : 0;
}

bool Tweens::IsTweening(const TweenId& id) {
    // Asking is not a failure: with no world nothing is tweening.
    World* world = World::Current();
    // The null test must come first: the short circuit keeps tweens() from being called without a
    // world.
    return world != nullptr && world->tweens().IsTweening(id);
}

int Tweens::KillAll() {
    TweenManager* tweens = CurrentTweens("KillAll");
    return tweens ? tweens->KillAll() : 0;
}

}  // namespace engine
