#pragma once
// The story's endings. Each value's name is also the global script variable that holds its passed
// flag, and the names are what the saves keep; the numbers never leave the process.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace veyra {

enum class GameEnd : std::int32_t {
    G_END1 = 0,
    G_END2 = 1,
    G_END3 = 2,
};

// In ascending order, the order every walk over the endings uses.
inline constexpr std::array<GameEnd, 3> kGameEnds{GameEnd::G_END1, GameEnd::G_END2, GameEnd::G_END3};

[[nodiscard]] std::string_view GameEndName(GameEnd end);
// Exact and case-sensitive: "g_end1" is not an ending.
[[nodiscard]] std::optional<GameEnd> ParseGameEnd(std::string_view name);

}  // namespace veyra
