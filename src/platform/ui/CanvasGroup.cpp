#include "platform/ui/CanvasGroup.h"

namespace engine {

CanvasGroupState CanvasGroup::EffectiveFor(const GameObject& object) {
    CanvasGroupState state;
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            state.alpha *= Clamp01(group->alpha);
            state.interactable = state.interactable && group->interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return state;
}

}  // namespace engine
