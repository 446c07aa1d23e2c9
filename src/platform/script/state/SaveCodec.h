#pragma once
// The byte-level pieces of the save files, shared by every store and by game code that repairs a
// slot by hand: compact JSON writing of state maps, parsing without exceptions, the zlib form of a
// binary save, and base64 for the save picture.
//
// Compact means no whitespace at all: the game cuts a slot's text at a member name and closes the
// object itself, which only works when the text has a single, predictable shape.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Expected.h"
#include "platform/script/StateMap.h"

namespace engine::SaveCodec {

using Json = StateMap::Json;

// Appends `"text"` with JSON escapes. Bytes that are not UTF-8 are replaced rather than refused, so
// one bad string from a service never costs the player the whole save.
void AppendString(std::string& out, std::string_view text);
void AppendValue(std::string& out, const Json& value);
// One object with a member per record, in the map's order.
void AppendMap(std::string& out, const StateMap& map);

// The parsed value, or the parser's reason.
[[nodiscard]] Expected<Json> Parse(std::string_view text);
// Moves the members of an object into a map (no deep copy). Anything but an object fails.
[[nodiscard]] Expected<StateMap> TakeMap(Json&& object);

// zlib stream (with its header and checksum) of the save text. Fast level: saves happen while the
// player waits, and save texts shrink well even at the lowest effort.
[[nodiscard]] std::string Compress(std::string_view text);
// zlib's reason for bytes that are not a complete zlib stream.
[[nodiscard]] Expected<std::string> Decompress(std::string_view bytes);

[[nodiscard]] std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Standard alphabet with padding; anything else fails ("not base64").
[[nodiscard]] Expected<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine::SaveCodec
