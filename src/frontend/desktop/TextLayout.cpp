/*
 * Turns a label's text into styled units and then into measured lines. ParseStyled walks the
 * string once, keeping one stack for colours and one for sizes, and stamps the top of both on each
 * unit it puts out. LayoutLines hands such units to the shared line breaker with UnitWidth as the
 * measure, then gives each line that comes back its height. Both steps need the same fontSize,
 * because an absolute size tag is stored as a ratio to it.
 */
#include "frontend/desktop/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "platform/core/Utf8.h"
#include "platform/ui/LineBreaking.h"
#include "platform/ui/TextMeasurer.h"

namespace veyra::desktop {

namespace {

bool IsSpace(const StyledUnit& u) { return engine::line_breaking::IsSpace(u); }
bool IsLineFeed(const StyledUnit& u) { return engine::line_breaking::IsLineFeed(u); }
bool IsInvisible(const StyledUnit& u) { return engine::line_breaking::IsInvisible(u); }

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Takes a name or a # form, bare or in double quotes. Names match in lower case only. A wrong
// digit or digit count gives nullopt, and the fallback is the caller's choice.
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
            // In the short forms step is 1, so lo reads the same digit as hi and the digit is
            // doubled: #f80 gives 255, 136 and 0. In the long forms lo is the digit after hi.
            const auto lo = HexDigit(hex[i + step - 1]);
            if (!hi || !lo) return std::nullopt;
            channels.push_back(static_cast<float>(*hi * 16 + *lo) / 255.0f);
        }
        return engine::Color{channels[0], channels[1], channels[2], channels.size() > 3 ? channels[3] : 1.0f};
    }
    static const std::pair<std::string_view, engine::Color> kNames[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},      {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
    };
    for (const auto& [name, color] : kNames)
        if (name == value) return color;
    return std::nullopt;
}

// Reads the number at the front and ignores what follows it, so "20px" gives 20. Text that does
// not begin with a number gives nullopt.
std::optional<float> ParseNumber(std::string_view value) {
    float number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc() || end == value.data()) return std::nullopt;
    return number;
}

}  // namespace

std::vector<StyledUnit> ParseStyled(std::string_view text, bool richText, float fontSize) {
    std::vector<StyledUnit> out;
    // The bottom entry of each stack is the label's own style. A stray closing tag leaves it in
    // place, so back() always has something to read.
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
                    const std::string_view value =
                        eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
                    if (name == "color") {
                        // A colour that cannot be read still pushes an entry (the current colour,
                        // or white if there is none), so its closing tag pops that entry and not
                        // the enclosing one.
                        colors.push_back(ParseColor(value).value_or(colors.back().value_or(engine::Color::White())));
                    } else if (name == "/color") {
                        if (colors.size() > 1) colors.pop_back();
                    } else if (name == "size") {
                        float scale = scales.back();
                        // Both forms are relative to the label's size, not to an enclosing size
                        // tag: at fontSize 20, size=30 and size=150% both give 1.5.
                        if (!value.empty() && value.back() == '%') {
                            if (const auto n = ParseNumber(value.substr(0, value.size() - 1)); n && *n > 0)
                                scale = *n / 100.0f;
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
        // DecodeOne moves i past the code point, so the start has to be kept first. A '<' that
        // opens no tag also ends up here, as an ordinary character.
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
    // Written as a negation so that a NaN size is turned away as well.
    if (!(fontSize > 0) || units.empty()) return lines;
    // The rule is the headless measurer's; only the widths (the font's, each unit at its own size) differ.
    for (const engine::BrokenLine& broken : engine::BreakLines(
             units, fontSize, wrapWidth, [&](const StyledUnit& u) { return UnitWidth(u, fontSize, advance); })) {
        // Starting at 1 keeps a line of small text at the label's normal height. At fontSize 20,
        // scales of 0.5 give a height of 24 and a single 2 raises it to 48.
        float tallest = 1;
        for (std::size_t k = broken.begin; k < broken.end; ++k)
            if (!IsSpace(units[k])) tallest = std::max(tallest, units[k].scale);
        lines.push_back({broken.begin, broken.end, broken.width, kLineHeight * fontSize * tallest});
    }
    return lines;
}

}  // namespace veyra::desktop
