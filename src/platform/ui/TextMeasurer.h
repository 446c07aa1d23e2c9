#pragma once
// The back end that tells a text label how much room a string takes. The headless measurer is
// installed from the start; the desktop front end installs one backed by its font renderer.
// Measurers are called on the main thread whenever a label's preferred size is read.
//
// Rich text, shared by every measurer so that they agree on what is visible: a tag is '<', then a
// letter or '/', then anything but '<', '>' and line feeds, then '>'. "<sprite…>" tags (such as
// <sprite=0> or <sprite name=x>) stand for one inline picture; every other tag (<b>, <color=#fff>,
// </color>, <size=40> …) takes no room and changes nothing measured. Anything else that starts with
// '<' is plain text.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct TextExtent {
    float width = 0;
    float height = 0;
};

// One visible unit of a string: a code point, or an inline sprite.
struct TextUnit {
    char32_t codePoint = 0;
    bool sprite = false;
};

// Decodes UTF-8 (each byte of a malformed sequence becomes U+FFFD) and, when richText is on,
// drops tags and turns sprite tags into sprite units.
[[nodiscard]] std::vector<TextUnit> VisibleUnits(std::string_view text, bool richText);

// The markup rule every reader of text shares (measurers, the revealer).
namespace TextMarkup {
// Length of the rich-text tag at text[i] ("<b>", "</color>", "<sprite=0>"), or 0 when what is there
// is plain text.
[[nodiscard]] std::size_t TagLength(std::string_view text, std::size_t i);
// Whether a tag found by TagLength shows an inline sprite (which counts as one wide character).
[[nodiscard]] bool IsSpriteTag(std::string_view tag);
}  // namespace TextMarkup
// East Asian wide and full-width code points: CJK ideographs, kana, hangul, full-width forms.
[[nodiscard]] bool IsWideCodePoint(char32_t codePoint);

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    TextMeasurer() = default;
    TextMeasurer(const TextMeasurer&) = delete;
    TextMeasurer& operator=(const TextMeasurer&) = delete;

    // The box the text needs at fontSize. With a wrap width, lines break so that none is wider,
    // unless a single unit already is; without one, lines break only at line feeds.
    [[nodiscard]] virtual TextExtent Measure(std::string_view text, float fontSize, std::optional<float> wrapWidth,
                                             bool richText) const = 0;

    // The installed measurer.
    [[nodiscard]] static const TextMeasurer& Current();
    // Installs a measurer for the process; null goes back to the headless one.
    static void Install(std::unique_ptr<TextMeasurer> measurer);
};

}  // namespace engine
