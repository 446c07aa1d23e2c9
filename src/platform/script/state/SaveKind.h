#pragma once
// The three kinds of save and what tells their texts apart. All three are JSON objects with
// "serviceStates", so reading a text as a record says little about where it belongs; what each
// kind holds does:
//   settings  the records of the services that keep settings (audio, locale, text speed)
//   global    the records of the services that keep progress across playthroughs (global
//             variables, unlocked items)
//   game      the records of the services that keep a playthrough (local variables, backlog,
//             script position), and the game state's own members (playbackSpot, saveDateTime,
//             thumbnailBase64, rollbackStack, playerRollbackAllowed)
// A text that holds a record no service writes into its kind, or a game state's members in a
// settings or global save, belongs somewhere else. Records of services the engine does not know
// (the game's own, a later version's) count for any kind.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class SaveKind : std::uint8_t { Settings = 1, Global = 2, Game = 4 };

// "settings save", "global save", "game save".
[[nodiscard]] std::string_view SaveKindName(SaveKind kind);

// The kinds (a mask of SaveKind values) the engine's stateful services write a record of this key
// into; 0 for a key none of them writes.
[[nodiscard]] unsigned KindsOfServiceRecord(std::string_view key);

struct SaveTextCheck {
    enum class Outcome : std::uint8_t {
        Fits,        // reads as the kind's record and holds nothing of another kind
        Unreadable,  // does not read as the kind's record (not JSON, a member of the wrong type …)
        OtherKind,   // reads, but holds what only another kind holds: it belongs in another file
    };
    Outcome outcome = Outcome::Fits;
    std::string reason;
    [[nodiscard]] bool fits() const { return outcome == Outcome::Fits; }
};

// Checks `text` with the same reader and member checks as loading it as `kind`'s record, then what
// it holds. Builds only the small members and the service records' names.
[[nodiscard]] SaveTextCheck CheckSaveText(SaveKind kind, std::string_view text);

}  // namespace engine
