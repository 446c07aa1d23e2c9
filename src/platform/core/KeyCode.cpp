/*
 * Translates between key names and KeyCode values in both directions. Each direction tries the
 * kNamed table first, then works on numbers: letters and digits go by their ASCII codes, function
 * keys by their offset from F1. A name that matches nothing gives nullopt, while a code without a
 * name gives "Unknown", which does not parse back.
 */
#include "platform/core/KeyCode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

namespace {

// The reverse lookup takes the first match, so "Return" must stay ahead of "Enter" to remain the
// name of KeyCode::Return.
constexpr std::array<std::pair<std::string_view, KeyCode>, 14> kNamed{{
    {"Up", KeyCode::UpArrow},
    {"Down", KeyCode::DownArrow},
    {"Left", KeyCode::LeftArrow},
    {"Right", KeyCode::RightArrow},
    {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"Return", KeyCode::Return},
    {"Enter", KeyCode::Return},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Delete", KeyCode::Delete},
    {"Shift", KeyCode::LeftShift},
    {"Control", KeyCode::LeftControl},
    {"None", KeyCode::None},
}};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (const auto& [text, key] : kNamed)
        if (EqualsIgnoreCase(text, name)) return key;
    if (name.size() == 1) {
        const auto c = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(name[0])));
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
    }
    // substr throws when it starts past the end, so an empty name starts at 0.
    const auto digits = name.substr(std::min<std::size_t>(1, name.size()));
    if ((name.size() == 2 || name.size() == 3) && (name[0] == 'F' || name[0] == 'f') &&
        std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        // At most two digits get here, so stoi cannot overflow. "F05" gives F5; "F0" and "F13"
        // fall through to nullopt.
        const int n = std::stoi(std::string(digits));
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
    for (const auto& [text, code] : kNamed)
        if (code == key) return text;
    // Static, so the returned views outlive the call; an empty entry means no name here.
    static const std::array<std::string, 128> ascii = [] {
        std::array<std::string, 128> names;
        for (int c = '0'; c <= '9'; ++c) names[static_cast<std::size_t>(c)] = std::string(1, static_cast<char>(c));
        for (int c = 'a'; c <= 'z'; ++c)
            names[static_cast<std::size_t>(c)] = std::string(1, static_cast<char>(std::toupper(c)));
        return names;
    }();
    const auto code = static_cast<int>(key);
    if (code >= 0 && code < 128 && !ascii[static_cast<std::size_t>(code)].empty())
        return ascii[static_cast<std::size_t>(code)];
    static constexpr std::array<std::string_view, 12> fkeys{"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                            "F7", "F8", "F9", "F10", "F11", "F12"};
    if (code >= static_cast<int>(KeyCode::F1) && code <= static_cast<int>(KeyCode::F12))
        return fkeys[static_cast<std::size_t>(code - static_cast<int>(KeyCode::F1))];
    return "Unknown";
}

}  // namespace engine
