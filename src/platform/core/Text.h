#pragma once
// Small text helpers every reader of outside text shares, so a blank or a quote means the same in
// scripts, managed texts, printers and log lines.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Space, tab or carriage return: what Trim removes (a CR is what a Windows line ending leaves).
[[nodiscard]] constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// True when the text is empty or holds only white space (newlines included).
[[nodiscard]] inline bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return IsBlank(c) || c == '\n' || c == '\v' || c == '\f'; });
}

// Without blanks at either end.
[[nodiscard]] constexpr std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// "\n", "\t" and "\\" as the characters they stand for; any other backslash stays as written.
[[nodiscard]] inline std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char next = s[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// In double quotes with '"' and '\' escaped, as the script and input-script languages read it back.
[[nodiscard]] inline std::string QuotedText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// In single quotes for a log line: control characters become '?', and past 64 bytes it is cut with
// "...", since names in log lines may come from a damaged file.
[[nodiscard]] inline std::string QuotedName(std::string_view name) {
    constexpr std::size_t kShown = 64;
    std::string out = "'";
    for (std::size_t i = 0; i < name.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        out += (c < 0x20 || c == 0x7F) ? '?' : name[i];
    }
    if (name.size() > kShown) out += "...";
    out += '\'';
    return out;
}

}  // namespace engine
