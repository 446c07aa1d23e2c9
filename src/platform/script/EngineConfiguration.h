#pragma once
// The engine's configuration, read from the content folder's "game.json". Every service reads its
// own section from `json`; the members here are the ones several services or the game itself need.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Expected.h"

namespace engine {

struct EngineConfiguration {
    std::string contentPath;  // absolute
    std::string title;
    std::string titleScript;
    std::string startGameScript;
    nlohmann::json json = nlohmann::json::object();

    // The section of `json` named `key`, or an empty object.
    [[nodiscard]] const nlohmann::json& Section(const std::string& key) const;

    // Reads <contentPath>/game.json. A failure's message names the file and, where it applies, the
    // JSON path of the problem.
    [[nodiscard]] static Expected<EngineConfiguration> Load(const std::string& contentPath);
};

}  // namespace engine
