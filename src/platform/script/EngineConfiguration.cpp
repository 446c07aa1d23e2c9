#include "platform/script/EngineConfiguration.h"

#include <filesystem>

#include "platform/core/FileIO.h"
#include "platform/core/JsonReader.h"

namespace engine {

const nlohmann::json& EngineConfiguration::Section(const std::string& key) const {
    static const nlohmann::json empty = nlohmann::json::object();
    const auto it = json.find(key);
    return it != json.end() && it->is_object() ? *it : empty;
}

Expected<EngineConfiguration> EngineConfiguration::Load(const std::string& contentPath) {
    namespace fs = std::filesystem;
    const fs::path file = fs::path(contentPath) / "game.json";
    const auto text = FileIO::ReadText(file);
    if (!text) {
        return Fail(file.string() + ": cannot be read");
    }
    EngineConfiguration config;
    config.contentPath = fs::absolute(contentPath).lexically_normal().string();
    try {
        config.json = JsonReader::Parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        return Fail(file.string() + ": not valid JSON (" + e.what() + ")");
    }
    if (!config.json.is_object()) {
        return Fail(file.string() + ": the top level must be an object");
    }
    std::string error;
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
    const auto& scripts = config.Section("scripts");
    if (!readString(config.json, "title", "/title", config.title) ||
        !readString(scripts, "titleScript", "/scripts/titleScript", config.titleScript) ||
        !readString(scripts, "startGameScript", "/scripts/startGameScript", config.startGameScript))
        return Fail(error);
    return config;
}

}  // namespace engine
