#pragma once
// The deterministic measurer used by headless runs and tests. Its rule, in units of the font size:
//   - each visible code point is 0.5 wide; East Asian wide characters (CJK ideographs, kana,
//     hangul, full-width forms) and inline sprites are 1.0 wide;
//   - a line is 1.2 high; the height is the number of lines × 1.2 (an empty string is 0 × 0, and a
//     trailing line feed starts one more line);
//   - wrapping is greedy: a line breaks at spaces and on either side of a wide character or sprite;
//     spaces at a break hang past the edge and do not count; a word wider than the line breaks
//     between characters;
//   - the width is that of the widest line.

#include "platform/ui/TextMeasurer.h"

namespace engine {

class HeadlessTextMeasurer final : public TextMeasurer {
public:
    static constexpr float kNarrowWidth = 0.5f;
    static constexpr float kWideWidth = 1.0f;
    static constexpr float kLineHeight = 1.2f;

    [[nodiscard]] TextExtent Measure(std::string_view text, float fontSize, std::optional<float> wrapWidth,
                                     bool richText) const override;
};

}  // namespace engine
