#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/core/GameObject.h"

namespace engine {

void VerticalLayoutGroup::Arrange() {
    GameObject& self = gameObject();
    float y = paddingTop;
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        GameObject& child = self.GetChild(i);
        if (!child.activeSelf() || child.IsDestroyPending() || child.GetComponent<IgnoreLayout>()) continue;
        RectTransform& rect = child.rectTransform();
        // A child stretched across keeps its stretch; only its vertical place is the group's.
        const bool stretched = rect.anchorMin.x != rect.anchorMax.x;
        const float height = rect.sizeDelta.y;
        rect.anchorMin = {stretched ? rect.anchorMin.x : 0.5f, 1};
        rect.anchorMax = {stretched ? rect.anchorMax.x : 0.5f, 1};
        rect.pivot = {0.5f, 1};
        rect.anchoredPosition = {stretched ? rect.anchoredPosition.x : 0, -y};
        y += height + spacing;
    }
}

}  // namespace engine
