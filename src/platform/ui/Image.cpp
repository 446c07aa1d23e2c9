/*
 * Keeps the fill fraction within 0…1 and resizes the rectangle to match the sprite.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace engine {

// NaN is tested first because it compares false with both bounds of a clamp.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform& rt = rectTransform();
    rt.anchorMax = rt.anchorMin;
    rt.sizeDelta = sprite->NativeSize();
}

}  // namespace engine
