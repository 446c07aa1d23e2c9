#include "platform/script/EngineConfiguration.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/core/FileIO.h"
#include "platform/core/JsonReader.h"
#include "platform/script/ResourceLoader.h"

namespace engine {

const nlohmann::json& EngineConfiguration::Section(const std::string& key) const {
    static const nlohmann::json empty = nlohmann::json::object();
    const auto it = json.find(key);
    // A section of the wrong type counts as missing. The reference points into json or at the
    // shared empty object, so it must not outlive this configuration.
    return it != json.end() && it->is_object() ? *it : empty;
}

namespace {

// Half a dozen services and the boot each load game.json as they start. While the content is known
// not to change (a lint, a headless run: ResourceLoader::ListingScope), it is read and parsed once.
struct LoadedConfiguration {
    // The listing scope in which config was read; 0 means no scope and is not stored.
    std::uint64_t stretch = 0;
    std::string contentPath;
    std::string workingFolder;
    EngineConfiguration config;
};

std::mutex g_loadedMutex;
std::optional<LoadedConfiguration> g_loaded;

Expected<EngineConfiguration> ReadConfiguration(const std::string& contentPath);

}  // namespace

Expected<EngineConfiguration> EngineConfiguration::Load(const std::string& contentPath) {
    const std::uint64_t stretch = ResourceLoader::ListingScope::Current();
    if (stretch == 0) return ReadConfiguration(contentPath);
    std::error_code ec;
    // A relative contentPath names another folder once the working folder changes, so both are
    // compared.
    const std::string workingFolder = std::filesystem::current_path(ec).string();
    {
        const std::lock_guard lock(g_loadedMutex);
        if (g_loaded && g_loaded->stretch == stretch && g_loaded->contentPath == contentPath &&
            g_loaded->workingFolder == workingFolder)
            return g_loaded->config;
    }
    // Read without the lock, so two threads may both parse the file; the later one replaces the
    // entry. A failure is not kept, and the next call tries again.
    auto config = ReadConfiguration(contentPath);
    if (config) {
        const std::lock_guard lock(g_loadedMutex);
        g_loaded = LoadedConfiguration{stretch, contentPath, workingFolder, *config};
    }
    return config;
}

namespace {

Expected<EngineConfiguration> ReadConfiguration(const std::string& contentPath) {
    namespace fs = std::filesystem;
    const fs::path file = fs::path(contentPath) / "game.json";
    const auto text = FileIO::Read(file);
    if (!text) {
        return Fail(file.string() + ": cannot be read");
    }
    EngineConfiguration config;
    config.contentPath = fs::absolute(contentPath).lexically_normal().string();
    // The same limits as every other file from outside: a number out of range or a nesting that
    // would overflow the stack of whatever walks the tree later is a broken file, not a crash.
    auto parsed = JsonReader::ParseChecked(*text);
    if (!parsed) return Fail(file.string() + ": not valid JSON: " + parsed.message());
    config.json = std::move(*parsed);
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

}  // namespace

}  // namespace engine
