#pragma once
// A JSON reader for save texts. Save files are large (a long backlog, many variables) and are read
// while the player waits at start-up and on every load; the general-purpose parser reads them a
// character at a time. This one lets simdjson check the text and builds the tree from its document
// (SaveJsonTree.h). It accepts exactly RFC 8259 JSON (UTF-8, no comments, nothing after the value)
// and builds the same tree the general parser would: non-negative integers as unsigned, negative
// ones as signed, anything else as a double, and the last of duplicate keys winning in the place of
// the first. A refused text is reported at the byte where it breaks.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/script/StateMap.h"

namespace engine {

// nullopt with "byte <offset>: <problem>" in *error.
[[nodiscard]] std::optional<StateMap::Json> ReadSaveJson(std::string_view text, std::string* error = nullptr);

// Checks the whole text exactly as ReadSaveJson does (the same errors at the same bytes) but builds
// only the top-level members named in `built`; every other value stands in the result as an empty
// value of its own type (an empty object for an object, 0 for a number ...). For checking what a
// record's reader would make of a text without building its big maps. Members named in `keyed`
// that are objects keep their member names (each value empty of its type), for checking which
// records a map holds.
[[nodiscard]] std::optional<StateMap::Json> ReadSaveJsonOutline(std::string_view text,
                                                                std::span<const std::string_view> built,
                                                                std::string* error = nullptr,
                                                                std::span<const std::string_view> keyed = {});

}  // namespace engine
