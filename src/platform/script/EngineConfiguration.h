#pragma once
// The engine's configuration, read from the content folder's "game.json". Every service reads its
// own section from `json`; the members here are the ones several services or the game itself need.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct EngineConfiguration {
    std::string contentPath;  // absolute
    std::string title;
    std::string titleScript;
    std::string startGameScript;
    nlohmann::json json = nlohmann::json::object();

    // The section of `json` named `key`, or an empty object.
    [[nodiscard]] const nlohmann::json& Section(const std::string& key) const;

    // Reads <contentPath>/game.json. On failure returns nullopt and sets `error` to a message that
    // names the file and, where it applies, the JSON path of the problem.
    [[nodiscard]] static std::optional<EngineConfiguration> Load(const std::string& contentPath, std::string& error);
};

}  // namespace engine
