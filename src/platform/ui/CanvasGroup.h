#pragma once
// Opacity and input switches for a whole subtree: a panel fades through its group's alpha and stops
// taking taps by clearing interactable or blocksRaycasts. The fields are plain: front ends and the
// event system read them every frame, so a change shows on the next frame.
//
// Effective values combine the groups on an object and on all its parents: alphas multiply,
// interactable and blocksRaycasts AND together. A group with ignoreParentGroups stops the walk at
// its object. A disabled group component counts as absent.

#include "platform/core/Component.h"

namespace engine {

struct CanvasGroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;  // read clamped to 0…1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    CanvasGroup();
    ~CanvasGroup() override;
    CanvasGroup(const CanvasGroup&) = delete;
    CanvasGroup& operator=(const CanvasGroup&) = delete;

    // What the object sees from every group on it and above it.
    [[nodiscard]] static CanvasGroupState EffectiveFor(const GameObject& object);

    // True while some enabled group (in any world) sets ignoreParentGroups: only then can a subtree
    // under a group that lets taps through hold something that takes them, so the hit-test may skip
    // such subtrees whole when this is false. Main thread only, like every component.
    [[nodiscard]] static bool AnyIgnoresParentGroups();
};

}  // namespace engine
