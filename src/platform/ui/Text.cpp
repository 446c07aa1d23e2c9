/*
 * Passes the label's current string and settings to the installed measurer on each call;
 * preferredHeight also reads the rectangle's width, so set that width before asking for the
 * height.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/TextMeasurer.h"

namespace engine {

float Text::preferredWidth() const {
    return TextMeasurer::Current().Measure(text, fontSize, std::nullopt, richText).width;
}

float Text::preferredHeight() const {
    std::optional<float> wrap;
    if (wordWrap) {
        const float width = LocalRect(gameObject()).width;
        if (width > 0) wrap = width;
    }
    return TextMeasurer::Current().Measure(text, fontSize, wrap, richText).height;
}

}  // namespace engine
