/*
 * Folds the groups above an object into one effective state, and keeps a process-wide list of
 * groups that constructors and destructors maintain. The list serves just the quick
 * ignoreParentGroups query; the effective state comes from walking up the parents.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Every live group; there are a few dozen (one a panel), so a scan a hit-test is cheap.
std::vector<const CanvasGroup*>& LiveGroups() {
    // Built on first use, so it exists before the first group registers.
    static std::vector<const CanvasGroup*> groups;
    return groups;
}

}  // namespace

CanvasGroup::CanvasGroup() { LiveGroups().push_back(this); }

CanvasGroup::~CanvasGroup() {
    auto& groups = LiveGroups();
    if (const auto it = std::find(groups.begin(), groups.end(), this); it != groups.end()) {
        *it = groups.back();
        // Order carries no meaning here, so the last entry fills the gap: removing A from A, B, C
        // leaves C, B.
        groups.pop_back();
    }
}

bool CanvasGroup::AnyIgnoresParentGroups() {
    const auto& groups = LiveGroups();
    return std::any_of(groups.begin(), groups.end(),
                       [](const CanvasGroup* g) { return g->ignoreParentGroups && g->enabled(); });
}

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
        // Tested after the inner loop, so sibling groups on the stopping object still count,
        // whatever their order.
        if (stop) break;
    }
    return state;
}

}  // namespace engine
