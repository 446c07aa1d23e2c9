#pragma once
// The measurer the window installs: the same line breaking as the drawing (TextLayout), with the
// window font's advances, so a self-sizing control is exactly as big as the text drawn in it.

#include "platform/ui/TextMeasurer.h"

namespace veyra::desktop {

class FontLibrary;

class FontTextMeasurer final : public engine::TextMeasurer {
public:
    explicit FontTextMeasurer(FontLibrary& fonts) : fonts_(fonts) {}

    [[nodiscard]] engine::TextExtent Measure(std::string_view text, float fontSize, std::optional<float> wrapWidth,
                                             bool richText) const override;

private:
    FontLibrary& fonts_;
};

}  // namespace veyra::desktop
