#pragma once
// Nesting depth of JSON texts from outside (service files, bridge answers, scenes, preferences).
// nlohmann's parser itself does not recurse, but printing, comparing and walking a document do, so
// a text nested a hundred thousand deep parses and then overflows the stack later. Such a text is
// refused before it is parsed.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// As deep as the state service's own save reader goes.
inline constexpr std::size_t kMaxJsonDepth = 512;

// The deepest nesting of arrays and objects in `text` (brackets inside strings do not count). Stops
// counting just past `limit`; meant for a quick check before parsing, not for validation.
[[nodiscard]] inline std::size_t JsonNesting(std::string_view text, std::size_t limit = kMaxJsonDepth) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit) return deepest;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// "" when `text` nests no deeper than the limit, else the reason.
[[nodiscard]] inline std::string JsonDepthProblem(std::string_view text, std::size_t limit = kMaxJsonDepth) {
    if (JsonNesting(text, limit) <= limit) return "";
    return "nested more than " + std::to_string(limit) + " levels deep";
}

}  // namespace engine
