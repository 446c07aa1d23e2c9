/*
 * Turns a character id into the name shown to the player. The constructor reads the configured
 * characters once into a map that nothing here changes afterwards, while each lookup works the
 * name out afresh. TryGetDisplayName tries its sources in turn and hands the name it finds to
 * EvaluateName, which needs a variable store only for a name in braces. GetDisplayName adds the
 * fallback to the id itself.
 */
#include "platform/script/localization/CharacterManager.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/Expression.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/VariableStore.h"
#include "platform/script/localization/TextManager.h"

namespace engine {

namespace {

// An empty string counts as blank too, because all_of is true for an empty range.
bool IsBlankText(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// JSON pointer escaping (RFC 6901), so an error names the exact member.
std::string PointerToken(std::string_view token) {
    std::string out;
    // Each input character is escaped once, so the '~' written for a '/' is not escaped again:
    // "a/b~c" becomes "a~1b~0c".
    for (char c : token) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

}  // namespace

CharacterManager::CharacterManager(const EngineConfiguration& config) {
    const std::string file = (std::filesystem::path(config.contentPath) / "game.json").string();
    const auto it = config.json.find("characters");
    if (it == config.json.end()) return;
    if (!it->is_object()) {
        Log::Error(file + ": /characters must be an object of characters by id");
        return;
    }
    for (const auto& [id, entry] : it->items()) {
        const std::string path = "/characters/" + PointerToken(id);
        if (!entry.is_object()) {
            Log::Error(file + ": " + path + " must be an object");
            continue;
        }
        CharacterMetadata metadata;
        if (const auto name = entry.find("displayName"); name != entry.end()) {
            if (name->is_string())
                metadata.displayName = name->get<std::string>();
            else
                Log::Error(file + ": " + path + "/displayName must be a string");
        }
        // A character whose displayName is absent or of the wrong type is still stored, with an
        // empty name, so CharacterIds lists it.
        characters_.emplace(id, std::move(metadata));
    }
}

const CharacterMetadata* CharacterManager::FindCharacter(std::string_view characterId) const {
    const auto it = characters_.find(characterId);
    return it == characters_.end() ? nullptr : &it->second;
}

std::vector<std::string> CharacterManager::CharacterIds() const {
    std::vector<std::string> out;
    for (const auto& [id, metadata] : characters_) out.push_back(id);
    return out;
}

VariableStore* CharacterManager::FindVariableStore() const {
    // The provider's answer is final: when it returns null, the service is not asked instead.
    if (variableStoreProvider_) return variableStoreProvider_();
    auto* variables = ScriptEngine::GetService<CustomVariableManager>();
    return variables ? &variables->store() : nullptr;
}

std::string CharacterManager::EvaluateName(std::string_view characterId, std::string name) const {
    // The length is tested first, so front() and back() are not called on an empty string.
    if (name.size() < 2 || name.front() != '{' || name.back() != '}') return name;
    VariableStore* store = FindVariableStore();
    if (!store) {
        Log::Warning("Display name of '" + std::string(characterId) + "' is the expression " + name +
                     ", but there is no variable store to evaluate it");
        return name;
    }
    // Drops the two braces: "{G_NarratorName}" has 16 characters, so 14 are taken from position 1.
    // The view points into name, which must stay unchanged until the evaluation is done.
    const std::string_view expression = std::string_view(name).substr(1, name.size() - 2);
    auto result = Expression::EvaluateString(expression, *store);
    if (!result) {
        Log::Warning("Display name of '" + std::string(characterId) + "' could not be evaluated: " + name + ": " +
                     result.message());
        return name;
    }
    return std::move(result).value();
}

std::optional<std::string> CharacterManager::TryGetDisplayName(std::string_view characterId) const {
    if (IsBlankText(characterId)) return std::nullopt;
    const std::string id(characterId);
    std::string name;
    if (auto* texts = ScriptEngine::GetService<TextManager>())
        name = texts->TryGetRecordValue(id, kNamesCategory).value_or(std::string{});
    // The transform runs even when no managed text was found, so it can supply a name of its own;
    // a name it clears falls through to the configured one below.
    if (transform_) name = transform_(id, std::move(name));
    if (name.empty())
        if (const CharacterMetadata* metadata = FindCharacter(id)) name = metadata->displayName;
    if (name.empty()) return std::nullopt;
    return EvaluateName(id, std::move(name));
}

std::string CharacterManager::GetDisplayName(std::string_view characterId) const {
    return TryGetDisplayName(characterId).value_or(std::string(characterId));
}

}  // namespace engine
