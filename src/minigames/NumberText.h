#pragma once
// A float in its shortest decimal form, as scores and slider values are shown and stored: 87.5, 100,
// 0, 0.25.

#include <charconv>
#include <string>

namespace veyra {

[[nodiscard]] inline std::string NumberText(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    return {buffer, end};
}

}  // namespace veyra
