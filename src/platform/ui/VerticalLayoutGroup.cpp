/*
 * Walks the children once with a running distance y from the starting edge. Anchors and pivot are
 * set to that same edge, so y can be used directly as the child's offset; skipped children use up
 * neither height nor spacing.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/core/GameObject.h"

namespace engine {

void VerticalLayoutGroup::Arrange() {
    GameObject& self = gameObject();
    // With fromBottom this padding lies below the lowest child.
    float y = paddingTop;
    const std::size_t count = self.childCount();
    for (std::size_t n = 0; n < count; ++n) {
        GameObject& child = self.GetChild(fromBottom ? count - 1 - n : n);
        if (!child.activeSelf() || child.IsDestroyPending() || child.GetComponent<IgnoreLayout>()) continue;
        RectTransform& rect = child.rectTransform();
        if (fromBottom) {
            const bool stretched = rect.anchorMin.x != rect.anchorMax.x;
            rect.anchorMin = {stretched ? rect.anchorMin.x : 0.5f, 0};
            rect.anchorMax = {stretched ? rect.anchorMax.x : 0.5f, 0};
            rect.pivot = {0.5f, 0};
            rect.anchoredPosition = {stretched ? rect.anchoredPosition.x : 0, y};
            y += rect.sizeDelta.y + spacing;
            continue;
        }
        // A child stretched across keeps its stretch; only its vertical place is the group's.
        const bool stretched = rect.anchorMin.x != rect.anchorMax.x;
        const float height = rect.sizeDelta.y;
        rect.anchorMin = {stretched ? rect.anchorMin.x : 0.5f, 1};
        rect.anchorMax = {stretched ? rect.anchorMax.x : 0.5f, 1};
        rect.pivot = {0.5f, 1};
        // Offsets are negative because y points up: with paddingTop 10, spacing 5 and a first
        // child 40 high, the first two children stand at -10 and -55.
        rect.anchoredPosition = {stretched ? rect.anchoredPosition.x : 0, -y};
        y += height + spacing;
    }
}

}  // namespace engine
