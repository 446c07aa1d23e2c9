#include "frontend/desktop/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string>

#include "platform/core/Utf8.h"
#include "platform/ui/TextMeasurer.h"

namespace veyra::desktop {

namespace {

bool IsSpace(const StyledUnit& u) { return !u.sprite && u.codePoint == U' '; }
bool IsLineFeed(const StyledUnit& u) { return !u.sprite && u.codePoint == U'\n'; }
bool IsInvisible(const StyledUnit& u) { return !u.sprite && u.codePoint == U'\r'; }
bool IsWide(const StyledUnit& u) { return u.sprite || engine::IsWideCodePoint(u.codePoint); }

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<engine::Color> ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2)
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        std::vector<float> channels;
        const std::size_t step = hex.size() <= 4 ? 1 : 2;
        for (std::size_t i = 0; i < hex.size(); i += step) {
            const auto hi = HexDigit(hex[i]);
            const auto lo = HexDigit(hex[i + step - 1]);
            if (!hi || !lo) return std::nullopt;
            channels.push_back(static_cast<float>(*hi * 16 + *lo) / 255.0f);
        }
        return engine::Color{channels[0], channels[1], channels[2], channels.size() > 3 ? channels[3] : 1.0f};
    }
    static const std::pair<std::string_view, engine::Color> kNames[] = {
        {"white", {1, 1, 1, 1}},  {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},     {"yellow", {1, 0.92f, 0.016f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
    };
    for (const auto& [name, color] : kNames)
        if (name == value) return color;
    return std::nullopt;
}

std::optional<float> ParseNumber(std::string_view value) {
    float number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc() || end == value.data()) return std::nullopt;
    return number;
}

}  // namespace

std::vector<StyledUnit> ParseStyled(std::string_view text, bool richText, float fontSize) {
    std::vector<StyledUnit> out;
    std::vector<std::optional<engine::Color>> colors{std::nullopt};
    std::vector<float> scales{1.0f};
    for (std::size_t i = 0; i < text.size();) {
        if (richText && text[i] == '<') {
            if (const std::size_t length = engine::TextMarkup::TagLength(text, i); length > 0) {
                const std::string_view tag = text.substr(i, length);
                if (engine::TextMarkup::IsSpriteTag(tag)) {
                    out.push_back({0, true, scales.back(), colors.back(), i, i + length});
                } else {
                    const std::string_view body = tag.substr(1, tag.size() - 2);
                    const std::size_t eq = body.find('=');
                    const std::string_view name = body.substr(0, eq);
                    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
                    if (name == "color") {
                        colors.push_back(ParseColor(value).value_or(colors.back().value_or(engine::Color::White())));
                    } else if (name == "/color") {
                        if (colors.size() > 1) colors.pop_back();
                    } else if (name == "size") {
                        float scale = scales.back();
                        if (!value.empty() && value.back() == '%') {
                            if (const auto n = ParseNumber(value.substr(0, value.size() - 1)); n && *n > 0) scale = *n / 100.0f;
                        } else if (const auto n = ParseNumber(value); n && *n > 0 && fontSize > 0) {
                            scale = *n / fontSize;
                        }
                        scales.push_back(scale);
                    } else if (name == "/size") {
                        if (scales.size() > 1) scales.pop_back();
                    }
                }
                i += length;
                continue;
            }
        }
        const std::size_t begin = i;
        const char32_t cp = engine::Utf8::DecodeOne(text, i);
        out.push_back({cp, false, scales.back(), colors.back(), begin, i});
    }
    return out;
}

float UnitWidth(const StyledUnit& unit, float fontSize, const AdvanceFn& advance) {
    if (IsInvisible(unit) || IsLineFeed(unit)) return 0;
    return (unit.sprite ? kSpriteAdvance : advance(unit.codePoint)) * fontSize * unit.scale;
}

std::vector<LaidLine> LayoutLines(const std::vector<StyledUnit>& units, float fontSize, std::optional<float> wrapWidth,
                                  const AdvanceFn& advance) {
    std::vector<LaidLine> lines;
    if (!(fontSize > 0) || units.empty()) return lines;
    const float limit = wrapWidth && *wrapWidth > 0 ? *wrapWidth : std::numeric_limits<float>::infinity();
    // A wrap width read from a layout may be a hair short of a sum of advances.
    const float slack = fontSize * 1e-4f;
    const auto widthOf = [&](const StyledUnit& u) { return UnitWidth(u, fontSize, advance); };

    LaidLine line;
    float pen = 0;
    float tallest = 0;
    bool hasGlyph = false;
    const auto breakLine = [&](std::size_t next) {
        line.height = kLineHeight * fontSize * std::max(tallest, 1.0f);
        lines.push_back(line);
        line = {};
        line.begin = line.end = next;
        pen = 0;
        tallest = 0;
        hasGlyph = false;
    };
    const auto place = [&](std::size_t k) {
        pen += widthOf(units[k]);
        line.width = pen;
        line.end = k + 1;
        tallest = std::max(tallest, units[k].scale);
        hasGlyph = true;
    };

    for (std::size_t i = 0; i < units.size();) {
        const StyledUnit& u = units[i];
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
            pen += widthOf(u);
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        float segment = widthOf(u);
        if (!IsWide(u)) {
            while (end < units.size() && !IsWide(units[end]) && !IsSpace(units[end]) && !IsLineFeed(units[end])) {
                segment += widthOf(units[end]);
                ++end;
            }
        }
        if (hasGlyph && pen + segment > limit + slack) breakLine(i);
        if (!hasGlyph) line.begin = i;
        if (segment > limit + slack) {
            for (std::size_t k = i; k < end; ++k) {
                if (IsInvisible(units[k])) continue;
                if (hasGlyph && pen + widthOf(units[k]) > limit + slack) breakLine(k);
                if (!hasGlyph) line.begin = k;
                place(k);
            }
        } else {
            // Summed as one segment, as the headless measurer sums it, so both round alike.
            for (std::size_t k = i; k < end; ++k) tallest = std::max(tallest, units[k].scale);
            pen += segment;
            line.width = pen;
            line.end = end;
            hasGlyph = true;
        }
        i = end;
    }
    line.height = kLineHeight * fontSize * std::max(tallest, 1.0f);
    lines.push_back(line);
    return lines;
}

}  // namespace veyra::desktop
