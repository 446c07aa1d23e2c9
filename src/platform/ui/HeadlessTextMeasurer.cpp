/*
 * Estimates the size of laid-out text from a table of per-character advances, each a fraction of
 * the font size. ReadAdvances builds that table from a JSON file: it first tries a strict
 * single-pass scan, and if that gives up it parses the same text again in full, so messages about
 * the file's contents come from the second pass alone. Measure turns text into visible units, has
 * them broken into lines using Advance for the widths, and reports the widest line and the total
 * line height.
 */
#include "platform/ui/HeadlessTextMeasurer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/core/FileIO.h"
#include "platform/core/JsonReader.h"
#include "platform/ui/LineBreaking.h"

namespace engine {

namespace {

// A sprite counts as wide whatever its code point holds, because the test stops before looking at
// it.
bool IsWide(const TextUnit& u) { return u.sprite || IsWideCodePoint(u.codePoint); }

// Reads the plainest forms of JSON and nothing else; false means "not sure", never "wrong".
class PlainCursor {
public:
    // Holds bare pointers into the text, so the text must outlive the cursor and each view
    // PlainString hands out. A failed read does not rewind; the caller has to drop the whole scan.
    explicit PlainCursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    void Space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool Eat(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    [[nodiscard]] bool AtEnd() const { return p_ == end_; }
    // A string of printable ASCII without escapes: its JSON value is its text.
    bool PlainString(std::string_view& out) {
        if (!Eat('"')) return false;
        const char* start = p_;
        while (p_ != end_ && *p_ != '"') {
            // Bytes from 0x80 up are refused whether char is signed (they compare below 0x20) or
            // unsigned (above 0x7E), so UTF-8 sequences go to the general parser.
            if (*p_ < 0x20 || *p_ > 0x7E || *p_ == '\\') return false;
            ++p_;
        }
        if (p_ == end_) return false;
        out = std::string_view(start, static_cast<std::size_t>(p_ - start));
        ++p_;
        return true;
    }
    // A JSON number without a sign.
    bool PlainNumber(double& out) {
        const char* start = p_;
        const auto digits = [this] {
            const char* from = p_;
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            return p_ != from;
        };
        // A leading zero stands alone, as JSON demands: "0.5" passes, while "05" yields 0 and
        // leaves the 5, which the caller then rejects as neither comma nor brace.
        if (p_ != end_ && *p_ == '0') {
            ++p_;
        } else if (!digits()) {
            return false;
        }
        if (Eat('.') && !digits()) return false;
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digits()) return false;
        }
        // The shape is already checked, so what can still fail here is the range, such as a huge
        // exponent.
        const auto [end, ec] = std::from_chars(start, p_, out);
        return ec == std::errc() && end == p_;
    }

private:
    const char* p_;
    const char* end_;
};

// The metrics file as the font tool writes it — {"font": "<name>", "advances": {"<code point>":
// <advance>, …}} — read without a JSON tree (its 1300 members were a tenth of a headless boot).
// Anything else (other members or forms, escapes, a key with leading zeros, a code point twice, a
// value out of range) gives nullopt, and the general reading decides, with its messages. Whatever
// this accepts, the general reading accepts with the same advances.
std::optional<HeadlessTextMeasurer::Advances> QuickAdvances(std::string_view text) {
    PlainCursor c(text);
    c.Space();
    if (!c.Eat('{')) return std::nullopt;
    // Stays empty until the member is seen, so a file without "advances" ends as nullopt and the
    // general reading reports it.
    std::optional<HeadlessTextMeasurer::Advances> advances;
    for (;;) {
        c.Space();
        std::string_view key;
        if (!c.PlainString(key)) return std::nullopt;
        c.Space();
        if (!c.Eat(':')) return std::nullopt;
        c.Space();
        if (key == "advances") {
            if (advances || !c.Eat('{')) return std::nullopt;
            advances.emplace();
            c.Space();
            if (!c.Eat('}')) {
                for (;;) {
                    c.Space();
                    std::string_view point;
                    // Seven digits are enough for the largest code point, 1114111, and cannot
                    // overflow 32 bits. "0" itself is allowed; "065" is not.
                    if (!c.PlainString(point) || point.empty() || point.size() > 7 ||
                        (point.size() > 1 && point[0] == '0'))
                        return std::nullopt;
                    std::uint32_t codePoint = 0;
                    const auto [end, ec] = std::from_chars(point.data(), point.data() + point.size(), codePoint);
                    // The end check catches keys such as "65x", where the conversion stops after
                    // two digits and still reports success.
                    if (ec != std::errc() || end != point.data() + point.size() || codePoint > 0x10FFFF)
                        return std::nullopt;
                    c.Space();
                    if (!c.Eat(':')) return std::nullopt;
                    c.Space();
                    double advance = 0;
                    if (!c.PlainNumber(advance) || !(advance >= 0 && advance <= 4)) return std::nullopt;
                    if (!advances->emplace(static_cast<char32_t>(codePoint), static_cast<float>(advance)).second)
                        return std::nullopt;
                    c.Space();
                    // After a comma the loop demands another key, so a trailing comma fails there.
                    if (c.Eat(',')) continue;
                    if (c.Eat('}')) break;
                    return std::nullopt;
                }
            }
        } else {
            std::string_view value;
            // Any other member passes if its value is a plain string, which is then dropped; a
            // number, array or object ends the quick scan.
            if (!c.PlainString(value)) return std::nullopt;
        }
        c.Space();
        if (c.Eat(',')) continue;
        if (c.Eat('}')) break;
        return std::nullopt;
    }
    c.Space();
    if (!c.AtEnd()) return std::nullopt;
    return advances;
}

}  // namespace

Expected<HeadlessTextMeasurer::Advances> HeadlessTextMeasurer::ReadAdvances(const std::filesystem::path& file) {
    const auto text = FileIO::Read(file);
    if (!text) return Fail(file.string() + ": cannot be read");
    if (auto quick = QuickAdvances(*text)) return std::move(*quick);
    const auto json = JsonReader::ParseOrDiscarded(*text);
    if (json.is_discarded() || !json.is_object()) return Fail(file.string() + ": not a JSON object");
    const auto it = json.find("advances");
    if (it == json.end() || !it->is_object()) return Fail(file.string() + ": /advances must be an object");
    Advances advances;
    for (const auto& [key, value] : it->items()) {
        std::uint32_t codePoint = 0;
        // Leading zeros are accepted here, unlike in the quick scan, so "65" and "065" name the
        // same code point, and emplace below keeps whichever comes first.
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), codePoint);
        if (ec != std::errc() || end != key.data() + key.size() || codePoint > 0x10FFFF)
            return Fail(file.string() + ": /advances/" + key + " is not a code point");
        // The type test must come first: get<double>() throws on a value such as a string.
        if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= 4))
            return Fail(file.string() + ": /advances/" + key + " must be a number from 0 to 4");
        advances.emplace(static_cast<char32_t>(codePoint), value.get<float>());
    }
    return advances;
}

float HeadlessTextMeasurer::Advance(const TextUnit& u) const {
    // Sprites skip the table, and a code point missing from it falls back to the fixed wide or
    // narrow width, so a partial table still works.
    if (!u.sprite && !advances_.empty())
        if (const auto it = advances_.find(u.codePoint); it != advances_.end()) return it->second;
    return IsWide(u) ? kWideWidth : kNarrowWidth;
}

TextExtent HeadlessTextMeasurer::Measure(std::string_view text, float fontSize, std::optional<float> wrapWidth,
                                         bool richText) const {
    // Written as a negation so that NaN is turned away along with zero and negative sizes.
    if (!(fontSize > 0)) return {};
    const std::vector<TextUnit> units = VisibleUnits(text, richText);
    if (units.empty()) return {};

    // Scaling by the font size here puts widths in the same unit as wrapWidth: an advance of 0.5
    // at size 20 takes 10.
    const auto lines = BreakLines(units, fontSize, wrapWidth, [&](const TextUnit& u) { return Advance(u) * fontSize; });
    float widest = 0;
    for (const BrokenLine& line : lines) widest = std::max(widest, line.width);
    return {widest, static_cast<float>(lines.size()) * kLineHeight * fontSize};
}

}  // namespace engine
