#include "platform/ui/HeadlessTextMeasurer.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/FileIO.h"

namespace engine {

namespace {

bool IsSpace(const TextUnit& u) { return !u.sprite && u.codePoint == U' '; }
bool IsLineFeed(const TextUnit& u) { return !u.sprite && u.codePoint == U'\n'; }
bool IsInvisible(const TextUnit& u) { return !u.sprite && u.codePoint == U'\r'; }
bool IsWide(const TextUnit& u) { return u.sprite || IsWideCodePoint(u.codePoint); }

}  // namespace

Expected<HeadlessTextMeasurer::Advances> HeadlessTextMeasurer::ReadAdvances(const std::filesystem::path& file) {
    const auto text = FileIO::ReadText(file);
    if (!text) return Fail(file.string() + ": cannot be read");
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return Fail(file.string() + ": not a JSON object");
    const auto it = json.find("advances");
    if (it == json.end() || !it->is_object()) return Fail(file.string() + ": /advances must be an object");
    Advances advances;
    for (const auto& [key, value] : it->items()) {
        std::uint32_t codePoint = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), codePoint);
        if (ec != std::errc() || end != key.data() + key.size() || codePoint > 0x10FFFF)
            return Fail(file.string() + ": /advances/" + key + " is not a code point");
        if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= 4))
            return Fail(file.string() + ": /advances/" + key + " must be a number from 0 to 4");
        advances.emplace(static_cast<char32_t>(codePoint), value.get<float>());
    }
    return advances;
}

float HeadlessTextMeasurer::Advance(const TextUnit& u) const {
    if (!u.sprite && !advances_.empty())
        if (const auto it = advances_.find(u.codePoint); it != advances_.end()) return it->second;
    return IsWide(u) ? kWideWidth : kNarrowWidth;
}

TextExtent HeadlessTextMeasurer::Measure(std::string_view text, float fontSize, std::optional<float> wrapWidth,
                                         bool richText) const {
    if (!(fontSize > 0)) return {};
    const std::vector<TextUnit> units = VisibleUnits(text, richText);
    if (units.empty()) return {};

    const float limit = wrapWidth && *wrapWidth > 0 ? *wrapWidth : std::numeric_limits<float>::infinity();
    // Sums of halves and wholes of the font size are exact, but a wrap width read from a layout
    // may be a hair short of them.
    const float slack = fontSize * 1e-4f;
    const auto widthOf = [&](const TextUnit& u) { return Advance(u) * fontSize; };

    float widest = 0;
    std::size_t lines = 1;
    float pen = 0;      // spaces included
    float visible = 0;  // up to the last non-space unit
    bool hasGlyph = false;
    const auto breakLine = [&] {
        widest = std::max(widest, visible);
        ++lines;
        pen = visible = 0;
        hasGlyph = false;
    };

    for (std::size_t i = 0; i < units.size();) {
        const TextUnit& u = units[i];
        if (IsLineFeed(u)) {
            breakLine();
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
        // A segment is one wide unit, or a word: a run of narrow units up to a space, a line feed or
        // a wide unit.
        std::size_t end = i + 1;
        float segment = widthOf(u);
        if (!IsWide(u)) {
            while (end < units.size() && !IsWide(units[end]) && !IsSpace(units[end]) && !IsLineFeed(units[end])) {
                if (!IsInvisible(units[end])) segment += widthOf(units[end]);
                ++end;
            }
        }
        if (hasGlyph && pen + segment > limit + slack) breakLine();
        if (segment > limit + slack) {
            for (std::size_t k = i; k < end; ++k) {
                if (IsInvisible(units[k])) continue;
                const float w = widthOf(units[k]);
                if (hasGlyph && pen + w > limit + slack) breakLine();
                pen += w;
                visible = pen;
                hasGlyph = true;
            }
        } else {
            pen += segment;
            visible = pen;
            hasGlyph = true;
        }
        i = end;
    }
    widest = std::max(widest, visible);
    return {widest, static_cast<float>(lines) * kLineHeight * fontSize};
}

}  // namespace engine
