#pragma once
// The one greedy line-breaking rule every measurer and every front end of the game lays text out
// by, over any kind of unit that has `codePoint` and `sprite` (a plain TextUnit, a front end's
// styled unit):
//   - a line breaks at spaces and on either side of a wide character (CJK, kana, hangul, full-width
//     forms) or inline sprite; a line feed always breaks;
//   - spaces at a break hang past the edge and do not count towards the line's width;
//   - a word wider than the line breaks between characters;
//   - a carriage return takes no room anywhere (inside a word it neither counts nor splits it).
// Widths are the caller's (`widthOf(unit)`, in the same units as the wrap width), so a fixed-width
// rule and a font's advances break by the same steps and differ only in what they add up.

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "platform/ui/TextMeasurer.h"

namespace engine {

struct BrokenLine {
    std::size_t begin = 0;  // units [begin, end): hanging spaces and the line feed are outside
    std::size_t end = 0;
    float width = 0;  // up to the last unit that is not a space
};

namespace line_breaking {
template <class Unit>
bool IsSpace(const Unit& u) {
    return !u.sprite && u.codePoint == U' ';
}
template <class Unit>
bool IsLineFeed(const Unit& u) {
    return !u.sprite && u.codePoint == U'\n';
}
template <class Unit>
bool IsInvisible(const Unit& u) {
    return !u.sprite && u.codePoint == U'\r';
}
template <class Unit>
bool IsWide(const Unit& u) {
    return u.sprite || IsWideCodePoint(u.codePoint);
}
}  // namespace line_breaking

// The lines of `units` wrapped at `wrapWidth` (none, or not positive: only line feeds break).
// Never empty for non-empty units; a trailing line feed starts one more (empty) line.
// `fontSize` only scales the tolerance for a wrap width a hair short of a sum of widths.
template <class Unit, class WidthOf>
std::vector<BrokenLine> BreakLines(const std::vector<Unit>& units, float fontSize, std::optional<float> wrapWidth,
                                   WidthOf&& widthOf) {
    using namespace line_breaking;
    std::vector<BrokenLine> lines;
    if (units.empty()) return lines;
    const float limit = wrapWidth && *wrapWidth > 0 ? *wrapWidth : std::numeric_limits<float>::infinity();
    // Sums of halves and wholes of the font size are exact, but a wrap width read from a layout may
    // be a hair short of them.
    const float slack = fontSize * 1e-4f;
    const auto width = [&](const Unit& u) { return IsInvisible(u) ? 0.0f : static_cast<float>(widthOf(u)); };

    BrokenLine line;
    float pen = 0;  // spaces included
    bool hasGlyph = false;
    const auto breakLine = [&](std::size_t next) {
        lines.push_back(line);
        line = {next, next, 0};
        pen = 0;
        hasGlyph = false;
    };

    for (std::size_t i = 0; i < units.size();) {
        const Unit& u = units[i];
        if (IsLineFeed(u)) {
            breakLine(i + 1);
            ++i;
            continue;
        }
        if (IsInvisible(u)) {
            ++i;
            continue;
        }
        if (IsSpace(u)) {
            pen += width(u);
            ++i;
            continue;
        }
        // A segment is one wide unit, or a word: a run of narrow units up to a space, a line feed or
        // a wide unit.
        std::size_t end = i + 1;
        float segment = width(u);
        if (!IsWide(u))
            while (end < units.size() && !IsWide(units[end]) && !IsSpace(units[end]) && !IsLineFeed(units[end])) {
                segment += width(units[end]);
                ++end;
            }
        if (hasGlyph && pen + segment > limit + slack) breakLine(i);
        if (!hasGlyph) line.begin = i;
        if (segment > limit + slack) {
            for (std::size_t k = i; k < end; ++k) {
                if (IsInvisible(units[k])) continue;
                const float w = width(units[k]);
                if (hasGlyph && pen + w > limit + slack) breakLine(k);
                if (!hasGlyph) line.begin = k;
                pen += w;
                line.width = pen;
                line.end = k + 1;
                hasGlyph = true;
            }
        } else {
            // Added as one segment, so every caller rounds a word's width alike.
            pen += segment;
            line.width = pen;
            line.end = end;
            hasGlyph = true;
        }
        i = end;
    }
    lines.push_back(line);
    return lines;
}

}  // namespace engine
