#pragma once
// Lays a label's text out in lines the way the window draws it: rich-text colour and size tags
// parsed into styled units, widths from a font's advances, and the one line-breaking rule every
// measurer of the game shares (engine::BreakLines, platform/ui/LineBreaking.h).
// No SDL here, so the rule can be proved without a window.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace veyra::desktop {

struct StyledUnit {
    char32_t codePoint = 0;
    bool sprite = false;
    float scale = 1;                     // from <size=N> (N in the label's units, or N%)
    std::optional<engine::Color> color;  // from <color=…>; none: the label's colour
    std::size_t byteBegin = 0;           // of the code point (or the sprite tag) in the string
    std::size_t byteEnd = 0;
};

// Decodes UTF-8 (a malformed byte is one U+FFFD) and, with richText, reads the tags: <color=#rgb>,
// <color=#rrggbb>, <color=#rrggbbaa>, a few colour names, <size=N>, <size=N%> and their closing tags
// change the style; <sprite…> is one inline picture; other tags take no room.
[[nodiscard]] std::vector<StyledUnit> ParseStyled(std::string_view text, bool richText, float fontSize);

struct LaidLine {
    std::size_t begin = 0;  // units [begin, end), hanging spaces and the line feed excluded
    std::size_t end = 0;
    float width = 0;   // up to the last visible unit
    float height = 0;  // 1.2 × the largest font size on the line
};

// An advance in units of the font size (1.0 = one em) for a code point.
using AdvanceFn = std::function<float(char32_t)>;

inline constexpr float kLineHeight = 1.2f;
inline constexpr float kSpriteAdvance = 1.0f;

[[nodiscard]] float UnitWidth(const StyledUnit& unit, float fontSize, const AdvanceFn& advance);

// Lines of the units at fontSize, wrapped at wrapWidth when given (and positive).
[[nodiscard]] std::vector<LaidLine> LayoutLines(const std::vector<StyledUnit>& units, float fontSize,
                                                std::optional<float> wrapWidth, const AdvanceFn& advance);

}  // namespace veyra::desktop
