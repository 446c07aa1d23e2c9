#include "frontend/headless/TerminalText.h"

#include <algorithm>
#include <array>

namespace veyra::frontend {

namespace {

constexpr std::string_view kPicture = "\u2588\u2588\u2588";

// The tags the game's texts use for styling; what they wrap is the text.
constexpr std::array<std::string_view, 14> kStyleTags = {"color", "b",    "i",    "u",   "s",   "size",  "alpha",
                                                         "mark",  "font", "link", "sup", "sub", "align", "nobr"};

// The tag's name when `rest` (from just after '<') is a tag of the game's rich text, else "".
std::string_view TagName(std::string_view rest, std::size_t& length) {
    const auto close = rest.find('>');
    if (close == std::string_view::npos) return {};
    std::string_view inside = rest.substr(0, close);
    if (inside.starts_with('/')) inside.remove_prefix(1);
    const auto end = std::find_if(inside.begin(), inside.end(), [](char c) { return c == '=' || c == ' '; });
    const std::string_view name = inside.substr(0, static_cast<std::size_t>(end - inside.begin()));
    if (name.empty()) return {};
    length = close + 1;
    return name;
}

}  // namespace

std::string ReaderText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') {
            out += text[i];
            continue;
        }
        std::size_t length = 0;
        const std::string_view name = TagName(text.substr(i + 1), length);
        if (name == "sprite") {
            out += kPicture;
        } else if (std::find(kStyleTags.begin(), kStyleTags.end(), name) == kStyleTags.end()) {
            out += '<';
            continue;
        }
        i += length;
    }
    return out;
}

std::string ReaderChoiceLine(std::string_view option) {
    // The history fades the options not picked: it wraps them in a colour tag.
    const bool picked = !option.starts_with("<color=");
    return (picked ? "> " : "  ") + ReaderText(option);
}

}  // namespace veyra::frontend
