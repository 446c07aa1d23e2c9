/*
 * Sizes the rectangle to the texture pixels that uvRect shows.
 */
#include "platform/ui/RawImage.h"

#include <cmath>

namespace engine {

void RawImage::SetNativeSize() {
    if (!texture) return;
    RectTransform& rt = rectTransform();
    rt.anchorMax = rt.anchorMin;
    // A texture 1920 wide with a uvRect width of 0.5 gives 960; fractions round to whole units.
    rt.sizeDelta = {std::round(static_cast<float>(texture->width()) * uvRect.width),
                    std::round(static_cast<float>(texture->height()) * uvRect.height)};
}

}  // namespace engine
