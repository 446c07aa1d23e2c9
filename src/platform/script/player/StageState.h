#pragma once
// What the story has put on stage with @back and @char: the background picture and the characters
// with their pictures and places. The script player keeps it, saves it with the game and raises
// its stage-changed notification after every change, so a front end can draw it.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Expected.h"

namespace engine {

struct StageCharacter {
    std::string id;
    std::string picture;    // resource path under images/
    float position = 0.5f;  // horizontal, 0 (left edge) to 1 (right edge)
    bool visible = true;
    friend bool operator==(const StageCharacter&, const StageCharacter&) = default;
};

struct StageState {
    std::string background;                  // resource path under images/; empty for none
    std::vector<StageCharacter> characters;  // in the order they first appeared

    [[nodiscard]] const StageCharacter* Find(const std::string& id) const;
    [[nodiscard]] StageCharacter* Find(const std::string& id);

    [[nodiscard]] nlohmann::ordered_json ToJson() const;
    // Fails, saying where, when the JSON does not have the record's shape.
    [[nodiscard]] static Expected<StageState> FromJson(const nlohmann::ordered_json& json);

    friend bool operator==(const StageState&, const StageState&) = default;
};

}  // namespace engine
