#include "platform/script/EngineConfiguration.h"

#include <filesystem>

#include "platform/core/FileIO.h"

namespace engine {

const nlohmann::json& EngineConfiguration::Section(const std::string& key) const {
    static const nlohmann::json empty = nlohmann::json::object();
    const auto it = json.find(key);
    return it != json.end() && it->is_object() ? *it : empty;
}

std::optional<EngineConfiguration> EngineConfiguration::Load(const std::string& contentPath, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path file = fs::path(contentPath) / "game.json";
    const auto text = FileIO::ReadText(file);
    if (!text) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    EngineConfiguration config;
    config.contentPath = fs::absolute(contentPath).lexically_normal().string();
    try {
        config.json = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        error = file.string() + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
    if (!config.json.is_object()) {
        error = file.string() + ": the top level must be an object";
        return std::nullopt;
    }
    auto readString = [&](const nlohmann::json& section, const char* key, const std::string& path, std::string& out) {
        const auto it = section.find(key);
        if (it == section.end()) return true;
        if (!it->is_string()) {
            error = file.string() + ": " + path + " must be a string";
            return false;
        }
        out = it->get<std::string>();
        return true;
    };
    if (!readString(config.json, "title", "/title", config.title)) return std::nullopt;
    const auto& scripts = config.Section("scripts");
    if (!readString(scripts, "titleScript", "/scripts/titleScript", config.titleScript)) return std::nullopt;
    if (!readString(scripts, "startGameScript", "/scripts/startGameScript", config.startGameScript)) return std::nullopt;
    return config;
}

}  // namespace engine
