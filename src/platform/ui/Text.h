#pragma once
// A text label: a string with its font size, colour and alignment. Its preferred size comes from
// the installed TextMeasurer: the width of the text on one line per line feed (no wrapping), and
// the height with wrapping at the label's own width when wordWrap is on (a label without width does
// not wrap). Layout code reads both after changing the text or the rectangle; they are computed on
// each call.

#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAlignment : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::UpperLeft;
    // Tags such as <b> and <sprite=0> are markup (see TextMeasurer); off, they are shown as typed.
    bool richText = true;
    bool wordWrap = true;

    [[nodiscard]] float preferredWidth() const;
    [[nodiscard]] float preferredHeight() const;
};

}  // namespace engine
