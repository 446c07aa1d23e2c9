/*
 * Maps a picture path to its cell id by cutting at the front up to "CG/" and at the back from the
 * last underscore, provided a number follows it.
 */
#include "gallery/CGPathToSlotId.h"

#include <charconv>
#include <cstdint>

namespace veyra {

namespace {

// Integer.Parse with the invariant culture: optional blanks around an optional sign and digits.
bool ParsesAsInteger(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus sign but no plus sign, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must reach the end of the text: "1a" stops early and fails, and 2147483648 fails
    // because it does not fit 32 bits.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string CGPathToSlotId(std::string_view path) {
    if (const auto at = path.find("CG/"); at != std::string_view::npos) path.remove_prefix(at + 3);
    // "CG/cg01_2" has become "cg01_2" here and gives "cg01", while "cg01_b" is returned whole.
    if (const auto underscore = path.rfind('_'); underscore != std::string_view::npos)
        if (ParsesAsInteger(path.substr(underscore + 1))) return std::string(path.substr(0, underscore));
    return std::string(path);
}

}  // namespace veyra
