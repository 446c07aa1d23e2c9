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
// With a table of advances (the window font's, read from the content's fonts/Text.metrics.json),
// a code point in the table is as wide as the table says instead, so a headless run breaks lines
// exactly where the window does.

#include <filesystem>
#include <memory>
#include <unordered_map>

#include "platform/core/Expected.h"
#include "platform/ui/TextMeasurer.h"

namespace engine {

class HeadlessTextMeasurer final : public TextMeasurer {
public:
    static constexpr float kNarrowWidth = 0.5f;
    static constexpr float kWideWidth = 1.0f;
    static constexpr float kLineHeight = 1.2f;

    // Advances in units of the font size, by code point.
    using Advances = std::unordered_map<char32_t, float>;

    HeadlessTextMeasurer() = default;
    explicit HeadlessTextMeasurer(Advances advances) : advances_(std::move(advances)) {}

    // {"font": "…", "advances": {"32": 0.312, "65": 0.637, …}}: keys are decimal code points,
    // values between 0 and 4.
    [[nodiscard]] static Expected<Advances> ReadAdvances(const std::filesystem::path& file);

    // The width of one unit in units of the font size.
    [[nodiscard]] float Advance(const TextUnit& unit) const;

    [[nodiscard]] TextExtent Measure(std::string_view text, float fontSize, std::optional<float> wrapWidth,
                                     bool richText) const override;

private:
    Advances advances_;
};

}  // namespace engine
