/*
 * Converts script values between numbers, text and booleans. The free functions hold the rules,
 * and the ScriptValue methods pick one of them by kind_, so a value converts the same way inside
 * an expression as outside it. Numbers are written by AppendScriptNumber and read back by
 * ParseScriptNumber, which accepts a narrower set of forms than from_chars does.
 */
#include "platform/script/ScriptValue.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// UTF-8 bytes after the first of a character have the top bits 10: 0xB8 & 0xC0 is 0x80, while a
// lead byte such as 0xE4 gives 0xC0.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U; }

// Whole numbers below this print through the integer path: to_chars' shortest form would turn
// 1000000 into "1e+06", which reads back but is not what a writer expects to see.
constexpr double kIntegerPrintLimit = 9.0e18;

}  // namespace

void AppendScriptNumber(std::string& out, double value) {
    if (value == 0) {  // also -0, which would otherwise print as "-0"
        out += '0';
        return;
    }
    char buffer[40];
    std::to_chars_result written{};
    // The limit also keeps the cast defined, as it lies below the largest long long. Infinity
    // fails it and NaN fails the trunc test, so both take the floating-point path.
    if (std::trunc(value) == value && std::fabs(value) < kIntegerPrintLimit)
        written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    else
        written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, written.ptr);
}

std::string FormatScriptNumber(double value) {
    std::string out;
    AppendScriptNumber(out, value);
    return out;
}

// Walks i over the text and demands that it ends exactly at the end. "-1.5e3" passes and gives
// -1500; "", "+3", ".5", "5.", "1e" and " 3" are refused, since each part needs at least one digit
// and nothing may surround the number.
std::optional<double> ParseScriptNumber(std::string_view text) {
    // from_chars alone would also take "inf", "nan" and hex-like forms; a variable holding "nan" is
    // text to a writer, so the shape is checked first.
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && text[i] == '-') ++i;
    const std::size_t digitsStart = i;
    while (i < n && IsDigit(text[i])) ++i;
    if (i == digitsStart) return std::nullopt;
    if (i < n && text[i] == '.') {
        ++i;
        const std::size_t fractionStart = i;
        while (i < n && IsDigit(text[i])) ++i;
        if (i == fractionStart) return std::nullopt;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t exponentStart = i;
        while (i < n && IsDigit(text[i])) ++i;
        if (i == exponentStart) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + n, value);
    if (ec != std::errc() || end != text.data() + n) return std::nullopt;  // beyond the range of a double
    return value;
}

bool ReadScriptBool(std::string_view text) {
    if (text == kScriptTrue || text == "true") return true;
    const auto number = ParseScriptNumber(text);
    // Text that is no number counts as false, and so do "0", "-0" and "0.0".
    return number && *number != 0;
}

std::size_t ScriptTextLength(std::string_view text) {
    std::size_t count = 0;
    // Counts lead bytes only: the four bytes E4 B8 AD 61 are two characters. Malformed UTF-8 is
    // not detected.
    for (const char c : text)
        if (!IsContinuationByte(c)) ++count;
    return count;
}

std::optional<double> ScriptValue::ReadNumber() const {
    switch (kind_) {
        case Kind::Number: return number_;
        case Kind::Text: return ParseScriptNumber(text());
        case Kind::Boolean: break;
    }
    return std::nullopt;
}

bool ScriptValue::ReadBool() const {
    switch (kind_) {
        case Kind::Number: return number_ != 0;
        case Kind::Text: return ReadScriptBool(text());
        case Kind::Boolean: break;
    }
    return boolean_;
}

void ScriptValue::AppendTo(std::string& out) const {
    switch (kind_) {
        case Kind::Number: AppendScriptNumber(out, number_); return;
        case Kind::Text: out += text(); return;
        case Kind::Boolean: break;
    }
    out += boolean_ ? kScriptTrue : kScriptFalse;
}

std::string ScriptValue::ToString() const {
    // Text comes back unchanged, even when it reads as a number: "007" stays "007".
    if (IsText()) return std::string(text());
    std::string out;
    AppendTo(out);
    return out;
}

std::string ScriptValue::Describe() const {
    if (!IsText()) return ToString();
    constexpr std::size_t kShown = 32;
    const std::string_view t = text();
    std::size_t cut = 0;
    std::size_t characters = 0;
    // Each round takes a lead byte and its continuation bytes, so the cut never splits a
    // character. Forty three-byte characters are cut at byte 96; exactly 32 characters leave
    // nothing over and get no dots.
    while (cut < t.size() && characters < kShown) {
        ++cut;
        while (cut < t.size() && IsContinuationByte(t[cut])) ++cut;
        ++characters;
    }
    std::string out = "\"";
    out.append(t.substr(0, cut));
    if (cut < t.size()) out += "...";
    out += '"';
    return out;
}

}  // namespace engine
