/*
 * Turns float and double values into their shortest round-trip text and reads such text back,
 * leaving the rounding to the C library's snprintf, strtof and strtod. Write gets the digits from
 * ShortestDigits, lays them out in fixed and in scientific form and copies one of them out. Read
 * scans the grammar itself and hands only the accepted characters to Parse.
 */
#include "platform/core/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::float_chars {

namespace {

// strtof rounds the decimal text once, straight to float; strtod followed by a narrowing could
// round twice and give a neighbouring float.
template <typename T>
T Parse(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// The shortest "%.*e" digits that read back as the same value: the digits and the decimal exponent.
template <typename T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    // Nine significant digits identify any float and seventeen any double, so the last round needs
    // no read-back check.
    constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
    char buffer[64];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        if (precision == kMaxDigits || Parse<T>(buffer) == value) break;
    }
    // buffer: d[.ddd]e±XX
    const char* e = std::strchr(buffer, 'e');
    digits.clear();
    for (const char* p = buffer; p < e; ++p)
        if (*p != '.') digits += *p;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exponent = std::atoi(e + 1);
}

template <typename T>
std::to_chars_result Write(char* first, char* last, T value) {
    std::string out;
    // signbit also sees the sign of negative zero, which a comparison would miss: -0.0 becomes
    // "-0".
    if (std::signbit(value)) out += '-';
    if (std::isnan(value)) {
        out += "nan";
    } else if (std::isinf(value)) {
        out += "inf";
    } else if (value == 0) {
        out += '0';
    } else {
        // The two layouts compete on length: 10000 ties with 1e+04 and stays fixed, while 100000
        // loses to 1e+05.
        std::string digits;
        int exponent = 0;
        ShortestDigits(std::fabs(value), digits, exponent);
        const int n = static_cast<int>(digits.size());
        // Scientific: d[.ddd]e±XX (at least two exponent digits).
        std::string scientific = digits.substr(0, 1);
        if (n > 1) scientific += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        scientific += exp;
        // Fixed: the same digits with the point moved, zeros filled in.
        std::string fixed;
        // The float 123456792 has the shortest digits 12345679 and exponent 8; padding them would
        // give 123456790, so the value itself is printed.
        if (exponent >= n - 1) {
            // A whole number is written exactly, all its digits, not the shortest ones padded.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
            fixed = whole;
        } else if (exponent >= 0) {
            // 12.5 has the digits 125 and exponent 1, so two digits go before the point.
            const std::size_t point = static_cast<std::size_t>(exponent) + 1;
            fixed = digits.substr(0, point) + "." + digits.substr(point);
        } else {
            // 0.05 has the digit 5 and exponent -2, so one zero follows the point.
            fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        // The shorter one, fixed on a tie.
        out += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    if (static_cast<std::size_t>(last - first) < out.size()) return {last, std::errc::value_too_large};
    // Like std::to_chars, the text ends at the returned pointer, without a terminator.
    std::memcpy(first, out.data(), out.size());  // NOLINT(bugprone-not-null-terminated-result)
    return {first + out.size(), std::errc()};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `word` must be in lower-case letters, since only the text's side is folded.
bool StartsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

template <typename T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const char* end = nullptr;
    bool nonZero = false;
    bool special = false;
    if (StartsWithNoCase(p, last, "inf")) {
        end = p + (StartsWithNoCase(p, last, "infinity") ? 8 : 3);
        special = true;
    } else if (StartsWithNoCase(p, last, "nan")) {
        end = p + 3;
        // nan(n-char-sequence) counts only when closed.
        if (end != last && *end == '(') {
            const char* q = end + 1;
            while (q != last && (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') end = q + 1;
        }
        special = true;
    } else {
        const char* q = p;
        bool digits = false;
        for (; q != last && IsDigit(*q); ++q) {
            digits = true;
            nonZero |= *q != '0';
        }
        if (q != last && *q == '.') {
            ++q;
            for (; q != last && IsDigit(*q); ++q) {
                digits = true;
                nonZero |= *q != '0';
            }
        }
        if (!digits) return {first, std::errc::invalid_argument};
        end = q;
        // An exponent counts only with at least one digit: in "1e+" the number is 1 and the end
        // stays at the 'e'.
        if (q != last && (*q == 'e' || *q == 'E')) {
            const char* r = q + 1;
            if (r != last && (*r == '+' || *r == '-')) ++r;
            if (r != last && IsDigit(*r)) {
                while (r != last && IsDigit(*r)) ++r;
                end = r;
            }
        }
    }
    // The copy gives strtod a terminator and stops it where the scan stopped; it would otherwise
    // read "0x10" as hexadecimal, where the scan accepts only the 0.
    const std::string text(first, end);
    const T parsed = Parse<T>(text.c_str());
    // 1e400 parses to infinity and 1e-400 to zero, though neither was written; nonZero keeps a
    // plain 0 or 0e5 out of this.
    if (!special && (std::isinf(parsed) || (parsed == 0 && nonZero))) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) { return Write(first, last, value); }
// The type must stay float: 0.1f gives "0.1", but widened to double it would become
// 0.10000000149011612.
std::to_chars_result ToChars(char* first, char* last, float value) { return Write(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) { return Read(first, last, value); }

}  // namespace engine::float_chars
