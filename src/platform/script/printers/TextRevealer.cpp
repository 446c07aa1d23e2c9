#include "platform/script/printers/TextRevealer.h"

#include <cmath>
#include <limits>

#include "platform/async/FrameWait.h"
#include "platform/core/World.h"
#include "platform/script/printers/RevealableText.h"

namespace engine {

namespace {

// Whole delays in `elapsed`, kept within int so a long stall cannot overflow the count.
int WholeDelays(double elapsed, double delay) {
    const double n = std::floor(elapsed / delay);
    if (!(n > 0)) return 0;
    constexpr double kMost = static_cast<double>(std::numeric_limits<int>::max());
    return n >= kMost ? std::numeric_limits<int>::max() : static_cast<int>(n);
}

}  // namespace

TextRevealer::TextRevealer(RevealableText& text, CharRevealed onCharRevealed)
    : text_(text), onCharRevealed_(std::move(onCharRevealed)) {}

Task<> TextRevealer::RevealAsync(float revealDelay, CancellationToken token) {
    // The loop keeps its own copies, so the revealer may be replaced while a reveal runs.
    const Ref<RevealableText> target = text_;
    const CharRevealed onCharRevealed = onCharRevealed_;
    RevealableText* text = target.get();
    if (!text) co_return;
    if (!std::isfinite(revealDelay) || revealDelay <= 0) {
        // Dividing by a zero delay would ask for infinitely many characters: show them all instead.
        token.ThrowIfCancellationRequested();
        text->SetRevealProgress(1);
        co_return;
    }
    const Time& time = text->world().time();
    const double delay = revealDelay;
    double lastRevealTime = time.unscaledTime();
    int count = 1;
    while (target && target->revealProgress() < 1) {
        target->RevealNextChars(count, revealDelay, token);
        if (onCharRevealed) onCharRevealed(target->LastRevealedChar(), token);
        lastRevealTime = time.unscaledTime();
        count = 0;
        while (count == 0 && !token.IsCancellationRequested()) {
            co_await EndOfFrame(token);
            count = WholeDelays(time.unscaledTime() - lastRevealTime, delay);
        }
        token.ThrowIfCancellationRequested();
    }
}

}  // namespace engine
