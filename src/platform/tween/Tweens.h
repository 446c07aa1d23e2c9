#pragma once
// The tween calls for code that has no World at hand (static game classes, script commands): the
// same calls as TweenManager, made on World::Current()'s tweens. Without a current world they log
// an error and do nothing.

#include "platform/tween/Tween.h"
#include "platform/tween/TweenId.h"
#include "platform/tween/TweenManager.h"

namespace engine {

class Tweens {
public:
    Tweens() = delete;

    static Tween To(TweenManager::Getter getter, TweenManager::Setter setter, float endValue, double duration);
    static int Kill(const TweenId& id, bool complete = false);
    [[nodiscard]] static bool IsTweening(const TweenId& id);
    static int KillAll();
};

}  // namespace engine
