/*
 * Fits the label box to its text when the button is initialised: AdjustSize measures at the
 * largest allowed box, corrects the height near a wrap limit, then shrinks the box to the result.
 */
#include "story/CustomChoiceButton.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace veyra {

void CustomChoiceButton::Initialize(const engine::ChoiceState& choice) {
    ChoiceHandlerButton::Initialize(choice);
    AdjustSize();
}

void CustomChoiceButton::AdjustSize() {
    engine::Text* text = LabelText();
    if (!text) return;
    auto& rect = text->gameObject().rectTransform();
    const float widthLimit = maxWidth();
    rect.sizeDelta = engine::Vec2{widthLimit, maxHeight()};
    const float w = text->preferredWidth();
    float h = text->preferredHeight();
    // With the default limit of 3456, a width of 3490 leaves 34 over, so the height is 102 + 1 ×
    // 102 = 204. The zero check keeps fmod and the division defined.
    if (widthLimit > 0 && std::fmod(w, widthLimit) <= kWrapTolerance)
        h = lineHeight + std::floor(w / widthLimit) * lineHeight;
    rect.sizeDelta = engine::Vec2{std::min(w, widthLimit), std::min(h, maxHeight())};
}

}  // namespace veyra
