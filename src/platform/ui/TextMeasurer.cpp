/*
 * Splits label text into the units a measurer counts and holds the process-wide measurer.
 * VisibleUnits walks the bytes once, asking TagLength at each '<' whether markup starts there and
 * IsSpriteTag whether that markup takes room; whatever is left is decoded as UTF-8. The measurer
 * lives in one static slot that Current reads and Install replaces.
 */
#include "platform/ui/TextMeasurer.h"

#include <cctype>

#include "platform/core/Utf8.h"
#include "platform/ui/HeadlessTextMeasurer.h"

namespace engine {

namespace {

// Built on the first call, so code running during static initialisation already finds a measurer.
// The slot is never left null.
std::unique_ptr<TextMeasurer>& Installed() {
    static std::unique_ptr<TextMeasurer> measurer = std::make_unique<HeadlessTextMeasurer>();
    return measurer;
}

}  // namespace

namespace TextMarkup {

namespace {
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

// For "</b>" at 0 the scan starts at 'b' and returns 4; "</>" and "< b>" fail the letter test and
// return 0.
std::size_t TagLength(std::string_view text, std::size_t i) {
    if (i >= text.size() || text[i] != '<' || i + 1 >= text.size()) return 0;
    const char first = text[i + 1];
    if (!IsAsciiLetter(first) && first != '/') return 0;
    if (first == '/' && (i + 2 >= text.size() || !IsAsciiLetter(text[i + 2]))) return 0;
    for (std::size_t j = i + 2; j < text.size(); ++j) {
        if (text[j] == '>') return j - i + 1;
        if (text[j] == '<' || text[j] == '\n') return 0;
    }
    return 0;
}

bool IsSpriteTag(std::string_view tag) {
    constexpr std::string_view kName = "sprite";
    // The shortest match is "<sprite>", 8 characters, so this check also keeps the index of the
    // character after the name in range. That character must end the name, which rules out
    // "<sprites>".
    if (tag.size() < kName.size() + 2) return false;
    for (std::size_t k = 0; k < kName.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(tag[k + 1])) != kName[k]) return false;
    const char after = tag[kName.size() + 1];
    return after == '=' || after == ' ' || after == '>';
}

}  // namespace TextMarkup

std::vector<TextUnit> VisibleUnits(std::string_view text, bool richText) {
    std::vector<TextUnit> units;
    // Each unit uses up at least one byte, so the byte count is an upper bound.
    units.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            if (const std::size_t n = TextMarkup::TagLength(text, i); n > 0) {
                if (TextMarkup::IsSpriteTag(text.substr(i, n))) units.push_back({0, true});
                i += n;
                continue;
            }
        }
        // DecodeOne has to move i past what it read, as nothing else on this path does.
        units.push_back({Utf8::DecodeOne(text, i), false});
    }
    return units;
}

bool IsWideCodePoint(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE10 && c <= 0xFE19) || (c >= 0xFE30 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF) ||
           (c >= 0x20000 && c <= 0x2FFFD) || (c >= 0x30000 && c <= 0x3FFFD);
}

const TextMeasurer& TextMeasurer::Current() { return *Installed(); }

// Replacing the slot destroys the previous measurer, so a reference kept from Current must not be
// used afterwards.
void TextMeasurer::Install(std::unique_ptr<TextMeasurer> measurer) {
    Installed() = measurer ? std::move(measurer) : std::make_unique<HeadlessTextMeasurer>();
}

}  // namespace engine
