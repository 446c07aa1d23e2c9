/*
 * Measures text by parsing it into styled units, breaking these into lines with the font library's
 * advances, and combining the line sizes.
 */
#include "frontend/desktop/FontTextMeasurer.h"

#include <algorithm>

#include "frontend/desktop/FontLibrary.h"
#include "frontend/desktop/TextLayout.h"

namespace veyra::desktop {

engine::TextExtent FontTextMeasurer::Measure(std::string_view text, float fontSize, std::optional<float> wrapWidth,
                                             bool richText) const {
    // Written as a negation so NaN is rejected along with zero and negative sizes.
    if (!(fontSize > 0)) return {};
    const auto units = ParseStyled(text, richText, fontSize);
    if (units.empty()) return {};
    const auto lines = LayoutLines(units, fontSize, wrapWidth, [this](char32_t cp) { return fonts_.Advance(cp); });
    engine::TextExtent extent;
    for (const auto& line : lines) {
        extent.width = std::max(extent.width, line.width);
        extent.height += line.height;
    }
    return extent;
}

}  // namespace veyra::desktop
