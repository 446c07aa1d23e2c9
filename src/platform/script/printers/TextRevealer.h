#pragma once
// Types a RevealableText out against the unscaled clock: RevealAsync shows the first character at
// once, then waits for ends of frames and shows as many characters as whole reveal delays have
// passed since the last ones appeared, so a slow frame shows several at once and the pace never
// depends on the frame rate or the time scale (the settings preview runs while the game is paused).
//
// The per-character callback runs right after each batch appears, inside the same frame, with the
// last character shown and the reveal's token (a printer plays its typing sound there). The game's
// preview printer derives from this class and overrides RevealAsync.

#include <functional>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/core/Object.h"

namespace engine {

class RevealableText;

class TextRevealer {
public:
    using CharRevealed = std::function<void(const std::string& lastChar, CancellationToken token)>;

    explicit TextRevealer(RevealableText& text, CharRevealed onCharRevealed = {});
    virtual ~TextRevealer() = default;
    TextRevealer(const TextRevealer&) = delete;
    TextRevealer& operator=(const TextRevealer&) = delete;

    // Completes once the text is fully shown. A delay of 0 or less (or not a number) shows it all at
    // once. A cancelled token ends it with OperationCanceledException and leaves the text as far as
    // it got; a text freed meanwhile ends it quietly. The reveal keeps what it needs, so the
    // revealer itself may go first.
    [[nodiscard]] virtual Task<> RevealAsync(float revealDelay, CancellationToken token);

    // Null once the text has been freed.
    [[nodiscard]] RevealableText* text() const { return text_.get(); }

protected:
    Ref<RevealableText> text_;
    CharRevealed onCharRevealed_;
};

}  // namespace engine
