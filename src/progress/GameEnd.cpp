/*
 * Converts endings to names and back through one switch, so both directions agree; a value outside
 * the enum yields an empty name.
 */
#include "progress/GameEnd.h"

namespace veyra {

std::string_view GameEndName(GameEnd end) {
    switch (end) {
        case GameEnd::G_END1: return "G_END1";
        case GameEnd::G_END2: return "G_END2";
        case GameEnd::G_END3: return "G_END3";
    }
    return {};
}

std::optional<GameEnd> ParseGameEnd(std::string_view name) {
    for (const GameEnd end : kGameEnds)
        if (GameEndName(end) == name) return end;
    return std::nullopt;
}

}  // namespace veyra
