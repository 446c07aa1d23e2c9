#include "platform/tween/UiTweens.h"

#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace engine {

namespace {

// The getter and setter check the target themselves as well as through the link, so the fade stays
// safe even when game code relinks it (SetLink) to some other object.
template <typename T, typename Field>
Tween FadeOf(T& target, Field field, float endAlpha, double duration) {
    const Ref<T> ref(target);
    return target.world()
        .tweens()
        .To([ref, field] { return ref ? field(*ref) : 0.0f; },
            [ref, field](float alpha) {
                if (T* live = ref.get()) field(*live) = alpha;
            },
            endAlpha, duration)
        .SetLink(target)
        .SetId(static_cast<const void*>(&target));
}

}  // namespace

Tween TweenAlpha(Image& image, float endAlpha, double duration) {
    return FadeOf(
        image, [](Image& i) -> float& { return i.color.a; }, endAlpha, duration);
}

Tween TweenAlpha(CanvasGroup& group, float endAlpha, double duration) {
    return FadeOf(
        group, [](CanvasGroup& g) -> float& { return g.alpha; }, endAlpha, duration);
}

}  // namespace engine
