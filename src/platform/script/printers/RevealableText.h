#pragma once
// A text label whose characters appear one after another: it sits on the object of a Text and
// keeps how many of that text's visible characters are shown. The Text keeps the whole string (so
// layout measures the finished line and the box does not grow while it types); front ends draw
// VisibleText() in its place. A character is a code point or an inline sprite, exactly as the text
// measurer counts them; markup tags take no turn and appear together with the character before
// them, so a closing tag never waits for the next character.
//
// The Text's string may change at any time: the character list is rebuilt on the next query (or at
// once with Rebuild()), keeping as many characters shown as still exist. Main thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class Text;

class RevealableText : public Component {
public:
    RevealableText() = default;
    RevealableText(const RevealableText&) = delete;
    RevealableText& operator=(const RevealableText&) = delete;

    // The label on the same object; null when there is none.
    [[nodiscard]] Text* text() const;
    // Replaces the whole string and hides it again (progress 0).
    void SetText(std::string value);

    // Shown characters ÷ all characters; 1 for an empty text.
    [[nodiscard]] float revealProgress() const;
    // Clamped to 0..1 (NaN reads as 0); 1 shows everything.
    void SetRevealProgress(float progress);
    // Shows the next `count` characters at once. `revealDelay` is how long each of them takes to
    // fade in, for a front end that animates them (RevealFadeSeconds); a cancelled token shows none.
    void RevealNextChars(int count, float revealDelay, CancellationToken token = {});

    // UTF-8 of the last shown character ("" when none is shown); a sprite gives its tag.
    [[nodiscard]] std::string LastRevealedChar() const;
    [[nodiscard]] int CharacterCount() const;
    [[nodiscard]] int RevealedCount() const;
    // The prefix of the Text's string a player sees now.
    [[nodiscard]] std::string VisibleText() const;
    // Reads the Text's string again now (after changing it, before the next frame's drawing).
    void Rebuild();
    // The fade-in time of the characters shown last.
    [[nodiscard]] float RevealFadeSeconds() const { return fadeSeconds_; }

private:
    struct Unit {
        std::size_t begin;  // bytes of the character itself
        std::size_t end;
        std::size_t visibleEnd;  // end of the visible prefix once this character shows (tags after it included)
    };

    void EnsureCurrent() const;
    void Parse(const std::string& source) const;

    mutable Ref<Text> text_;
    mutable std::string source_;  // the string the units describe
    mutable std::vector<Unit> units_;
    mutable bool parsed_ = false;
    mutable int revealed_ = 0;
    float fadeSeconds_ = 0;
};

}  // namespace engine
