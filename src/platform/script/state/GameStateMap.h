#pragma once
// The record of one game slot: everything needed to put a playthrough back where it was saved.
// StateManager builds it on every game save (each stateful service's SaveGameState, the custom
// records, the playback provider's position and history, the save time, the thumbnail provider's
// picture, then the game-serialize tasks) and hands its service states to every stateful service
// on a load.
//
// Text form: compact JSON, one top-level object, members in exactly this order:
//   {"serviceStates":{…},"customStates":{…},"playbackSpot":{"scriptName":"…","lineIndex":0,
//    "inlineIndex":0},"playerRollbackAllowed":true,"saveDateTime":"…","thumbnailBase64":"…",
//    "rollbackStack":[…]}
// Everything bulky or optional comes after "thumbnailBase64", so cutting the text right after that
// name and appending `":""}` still reads as a record with the service states and the playback spot.
// Missing members read as their defaults; a member of the wrong type makes the record unreadable.
//
// `serviceStates` is absent (nullopt) rather than empty when the text has no such member, so a
// damage test can tell a save that never had service states from one whose table is empty. The
// class is deliberately open for the game to add such a test on top.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Expected.h"
#include "platform/script/StateMap.h"

namespace engine {

// A position in a script: the script's name, the line and, inside a line that prints in parts,
// the part.
struct PlaybackSpot {
    std::string scriptName;
    int lineIndex = 0;
    int inlineIndex = 0;

    [[nodiscard]] bool Valid() const { return !scriptName.empty(); }
    friend bool operator==(const PlaybackSpot&, const PlaybackSpot&) = default;
};

class GameStateMap {
public:
    using Json = StateMap::Json;

    std::optional<StateMap> serviceStates;
    StateMap customStates;
    PlaybackSpot playbackSpot;
    bool playerRollbackAllowed = true;
    std::string saveDateTime;                 // local time, "YYYY-MM-DD HH:MM:SS"
    std::string thumbnailBase64;              // base64 of a PNG; empty when the save has no picture
    std::vector<PlaybackSpot> rollbackStack;  // earlier spots, oldest first

    [[nodiscard]] bool HasServiceStates() const { return serviceStates.has_value(); }
    [[nodiscard]] std::size_t ServiceStateCount() const { return serviceStates ? serviceStates->size() : 0; }

    [[nodiscard]] Json ToJson() const;
    [[nodiscard]] std::string ToJsonText() const;
    // `json` is consumed (its big members are moved, not copied). Fails with the first problem.
    [[nodiscard]] static Expected<GameStateMap> FromJson(Json json);
    [[nodiscard]] static Expected<GameStateMap> FromJsonText(std::string_view text);
    // Whether FromJsonText would read the text, with the same reason when not, without building its
    // maps (a restore checks a whole cloud package this way before writing it).
    [[nodiscard]] static Expected<void> CheckJsonText(std::string_view text);

    friend bool operator==(const GameStateMap&, const GameStateMap&) = default;
};

}  // namespace engine
