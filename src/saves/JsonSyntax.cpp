/*
 * Checks JSON in one forward pass, with p_ moving towards e_ and nothing decoded or kept but the
 * open brackets. Run drives a small state machine that says what may come next, and hands strings,
 * numbers and literals to helpers that step over what they accept. A helper that returns false
 * ends the whole check, so p_ need not be restored. Nesting lives in stack_ and not in recursion,
 * so deep input uses heap bytes instead of call stack.
 */
#include "saves/JsonSyntax.h"

#include <array>
#include <cstdint>
#include <vector>

namespace veyra::JsonSyntax {

namespace {

using Byte = unsigned char;

// Bytes a string's fast loop must stop at: the quote, the backslash, control characters and the
// start of every multi-byte sequence.
constexpr std::array<bool, 256> StringStops() {
    // Built at compile time; the bytes left false, 0x20 to 0x7F except the quote and backslash,
    // need no further look inside a string.
    std::array<bool, 256> stops{};
    for (int c = 0; c < 0x20; ++c) stops[static_cast<std::size_t>(c)] = true;
    for (int c = 0x80; c < 0x100; ++c) stops[static_cast<std::size_t>(c)] = true;
    stops['"'] = true;
    stops['\\'] = true;
    return stops;
}
constexpr std::array<bool, 256> kStringStops = StringStops();

class Scanner {
public:
    Scanner(const Byte* begin, const Byte* end) : p_(begin), e_(end) {}

    bool Run() {
        enum class Next { Value, Key, AfterValue };
        Next next = Next::Value;
        for (;;) {
            SkipSpace();
            switch (next) {
                case Next::Value:
                    if (p_ == e_) return false;
                    if (*p_ == '{' || *p_ == '[') {
                        const Byte open = *p_++;
                        const Byte close = open == '{' ? '}' : ']';
                        SkipSpace();
                        // An empty container is closed only here, right after its opening bracket.
                        // That is why "[1,]" fails: after the comma a value is due, and "]" is not
                        // one.
                        if (p_ < e_ && *p_ == close) {
                            ++p_;
                            next = Next::AfterValue;
                        } else {
                            // The opening bracket stays on the stack until its partner is met, and
                            // tells whether a comma leads to a key or a value.
                            stack_.push_back(open);
                            next = open == '{' ? Next::Key : Next::Value;
                        }
                        continue;
                    }
                    if (!Scalar()) return false;
                    next = Next::AfterValue;
                    continue;
                case Next::Key:
                    if (p_ == e_ || *p_ != '"' || !String()) return false;
                    SkipSpace();
                    if (p_ == e_ || *p_ != ':') return false;
                    ++p_;
                    next = Next::Value;
                    continue;
                case Next::AfterValue:
                    // With no container open the one top-level value is complete, so only the end
                    // of the text may follow; "1 2" fails here.
                    if (stack_.empty()) return p_ == e_;
                    if (p_ == e_) return false;
                    if (*p_ == ',') {
                        ++p_;
                        next = stack_.back() == '{' ? Next::Key : Next::Value;
                        continue;
                    }
                    if (const Byte close = stack_.back() == '{' ? '}' : ']'; *p_ != close) return false;
                    ++p_;
                    stack_.pop_back();
                    continue;
            }
        }
    }

private:
    void SkipSpace() {
        while (p_ < e_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Scalar() {
        // Reads *p_ unchecked: Run has already made sure a byte is there.
        switch (*p_) {
            case '"': return String();
            case 't': return Literal("true");
            case 'f': return Literal("false");
            case 'n': return Literal("null");
            default: return Number();
        }
    }

    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(e_ - p_) < word.size()) return false;
        for (const char c : word)
            if (*p_++ != static_cast<Byte>(c)) return false;
        return true;
    }

    bool Digits() {
        const Byte* start = p_;
        while (p_ < e_ && *p_ >= '0' && *p_ <= '9') ++p_;
        return p_ != start;
    }

    // Also receives every byte that starts no other value; such a byte fails in Digits.
    bool Number() {
        if (*p_ == '-') ++p_;
        if (p_ == e_) return false;
        // A leading zero stands alone. In "01" the scan stops after the 0, and Run then rejects
        // the 1.
        if (*p_ == '0') {
            ++p_;
        } else if (!Digits()) {
            return false;
        }
        if (p_ < e_ && *p_ == '.') {
            ++p_;
            if (!Digits()) return false;
        }
        if (p_ < e_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < e_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!Digits()) return false;
        }
        return true;
    }

    // Four hex digits after "\u"; -1 when they are not.
    int Hex4() {
        if (e_ - p_ < 4) return -1;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const Byte c = *p_++;
            int digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return -1;
            // For "00e9" the value goes 0, 0, 14, 233.
            value = value * 16 + digit;
        }
        return value;
    }

    bool Escape() {
        if (p_ == e_) return false;
        switch (*p_++) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't': return true;
            case 'u': break;
            default: return false;
        }
        const int unit = Hex4();
        if (unit < 0) return false;
        // A low surrogate is valid only as the second half of a pair, which is consumed below.
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit < 0xD800 || unit > 0xDBFF) return true;
        if (e_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
        p_ += 2;
        const int low = Hex4();
        return low >= 0xDC00 && low <= 0xDFFF;
    }

    static bool Continuation(Byte c) { return (c & 0xC0) == 0x80; }

    bool Utf8() {
        const Byte lead = *p_;
        std::ptrdiff_t length = 0;
        // Bounds for the second byte, narrowed below for certain leads to refuse overlong forms
        // and values above U+10FFFF. After E0 the second byte must be at least A0, since E0 A0 80
        // is U+0800, the first character that needs three bytes.
        Byte min = 0x80;
        Byte max = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) min = 0xA0;
            if (lead == 0xED) max = 0x9F;  // no encoded surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) min = 0x90;
            if (lead == 0xF4) max = 0x8F;
        } else {
            return false;
        }
        // Must come before the reads of p_[1] and beyond, or a sequence cut off at the end would
        // be read past e_.
        if (e_ - p_ < length) return false;
        if (p_[1] < min || p_[1] > max) return false;
        for (std::ptrdiff_t i = 2; i < length; ++i)
            if (!Continuation(p_[i])) return false;
        p_ += length;
        return true;
    }

    // Expects p_ on the opening quote and leaves it just past the closing one.
    bool String() {
        ++p_;  // the opening quote
        for (;;) {
            while (p_ < e_ && !kStringStops[*p_]) ++p_;
            if (p_ == e_) return false;
            const Byte c = *p_;
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c == '\\') {
                ++p_;
                if (!Escape()) return false;
            } else if (c < 0x20) {
                return false;
            } else if (!Utf8()) {
                return false;
            }
        }
    }

    const Byte* p_;
    const Byte* e_;
    std::vector<Byte> stack_;
};

}  // namespace

bool IsValid(std::string_view text) {
    const auto* begin = reinterpret_cast<const Byte*>(text.data());
    const auto* end = begin + text.size();
    // A text of only this mark leaves an empty range, which Run rejects.
    if (text.size() >= 3 && begin[0] == 0xEF && begin[1] == 0xBB && begin[2] == 0xBF) begin += 3;
    return Scanner(begin, end).Run();
}

}  // namespace veyra::JsonSyntax
