/*
 * Splits a label's string into units, one for each character or sprite, and counts how many of
 * them are shown. Queries about the characters first call EnsureCurrent, which parses again when
 * the label's string differs from the copy in source_; the units hold byte offsets into that copy.
 * Revealing changes only the count and the fade time, and VisibleText cuts the copy after the last
 * shown unit.
 */
#include "platform/script/printers/RevealableText.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Utf8.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeasurer.h"

namespace engine {

namespace {

// One code point, or one byte of a malformed sequence (shown as one replacement character).
std::size_t SequenceLength(const std::string& text, std::size_t i) {
    const std::size_t length = Utf8::SequenceLength(text, i);
    return length == 0 ? 1 : length;
}

}  // namespace

Text* RevealableText::text() const {
    // A cached label about to be destroyed is looked up again, so a replacement Text on the object
    // can be picked up.
    if (Text* cached = text_.get(); cached && !cached->IsDestroyPending()) return cached;
    text_ = gameObject().GetComponent<Text>();
    return text_.get();
}

void RevealableText::SetText(std::string value) {
    Text* label = text();
    if (!label) return;
    label->text = std::move(value);
    // Cleared before Rebuild, since Parse keeps the old count as far as the new string allows.
    revealed_ = 0;
    Rebuild();
}

void RevealableText::EnsureCurrent() const {
    const Text* label = text();
    static const std::string kNothing;
    const std::string& current = label ? label->text : kNothing;
    // Only the string is compared, so a change to the label's richText alone needs Rebuild() to
    // take effect.
    if (parsed_ && current == source_) return;
    Parse(current);
}

void RevealableText::Parse(const std::string& source) const {
    source_ = source;
    units_.clear();
    const Text* label = text();
    const bool rich = label && label->richText;
    std::size_t i = 0;
    while (i < source_.size()) {
        // For an "a", a three-byte tag, a "c" and a four-byte closing tag this makes two units:
        // "a" at bytes 0 to 1 with visibleEnd 4, and "c" at bytes 4 to 5 with visibleEnd 9.
        if (rich) {
            if (const std::size_t n = TextMarkup::TagLength(source_, i); n > 0) {
                if (TextMarkup::IsSpriteTag(std::string_view(source_).substr(i, n)))
                    units_.push_back({i, i + n, i + n});
                else if (!units_.empty())
                    units_.back().visibleEnd = i + n;  // markup travels with the character before it
                i += n;
                continue;
            }
        }
        const std::size_t n = SequenceLength(source_, i);
        units_.push_back({i, i + n, i + n});
        i += n;
    }
    parsed_ = true;
    revealed_ = std::clamp(revealed_, 0, static_cast<int>(units_.size()));
}

void RevealableText::Rebuild() {
    parsed_ = false;
    EnsureCurrent();
}

int RevealableText::CharacterCount() const {
    EnsureCurrent();
    return static_cast<int>(units_.size());
}

int RevealableText::RevealedCount() const {
    EnsureCurrent();
    return revealed_;
}

float RevealableText::revealProgress() const {
    EnsureCurrent();
    if (units_.empty()) return 1.0f;
    return static_cast<float>(revealed_) / static_cast<float>(units_.size());
}

void RevealableText::SetRevealProgress(float progress) {
    EnsureCurrent();
    if (!(progress > 0)) progress = 0;  // NaN too
    if (progress >= 1) {
        revealed_ = static_cast<int>(units_.size());
        return;
    }
    // A progress read back from revealProgress() must give the same count again despite rounding.
    const double exact = static_cast<double>(progress) * static_cast<double>(units_.size());
    // Seven of ten units give a progress stored as about 0.69999999, and ten times that is just
    // under 7; the added 1e-4 makes floor return 7 and not 6.
    revealed_ = std::clamp(static_cast<int>(std::floor(exact + 1e-4)), 0, static_cast<int>(units_.size()));
}

void RevealableText::RevealNextChars(int count, float revealDelay, CancellationToken token) {
    if (token.IsCancellationRequested() || count <= 0) return;
    EnsureCurrent();
    const int total = static_cast<int>(units_.size());
    // Comparing what is left with count avoids an int overflow when count is huge. With 8 of 10
    // shown and a count of 5, the 2 left are fewer than 5, so all 10 show.
    revealed_ = total - revealed_ <= count ? total : revealed_ + count;
    fadeSeconds_ = std::isfinite(revealDelay) && revealDelay > 0 ? revealDelay : 0;
}

std::string RevealableText::LastRevealedChar() const {
    EnsureCurrent();
    if (revealed_ <= 0) return {};
    const Unit& unit = units_[static_cast<std::size_t>(revealed_ - 1)];
    return source_.substr(unit.begin, unit.end - unit.begin);
}

std::string RevealableText::VisibleText() const {
    EnsureCurrent();
    if (revealed_ <= 0) {
        // Markup before the first character opens the line's style; it shows nothing by itself.
        return {};
    }
    if (revealed_ >= static_cast<int>(units_.size())) return source_;
    return source_.substr(0, units_[static_cast<std::size_t>(revealed_ - 1)].visibleEnd);
}

}  // namespace engine
