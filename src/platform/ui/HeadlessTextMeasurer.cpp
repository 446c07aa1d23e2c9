#include "platform/ui/HeadlessTextMeasurer.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/core/FileIO.h"
#include "platform/core/JsonReader.h"
#include "platform/ui/LineBreaking.h"

namespace engine {

namespace {

bool IsWide(const TextUnit& u) { return u.sprite || IsWideCodePoint(u.codePoint); }

}  // namespace

Expected<HeadlessTextMeasurer::Advances> HeadlessTextMeasurer::ReadAdvances(const std::filesystem::path& file) {
    const auto text = FileIO::ReadText(file);
    if (!text) return Fail(file.string() + ": cannot be read");
    const auto json = JsonReader::ParseOrDiscarded(*text);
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

    const auto lines = BreakLines(units, fontSize, wrapWidth, [&](const TextUnit& u) { return Advance(u) * fontSize; });
    float widest = 0;
    for (const BrokenLine& line : lines) widest = std::max(widest, line.width);
    return {widest, static_cast<float>(lines.size()) * kLineHeight * fontSize};
}

}  // namespace engine
