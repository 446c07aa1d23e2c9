#pragma once
// The character service: what name the player sees above a character's lines.
//
// game.json:
//   "characters": {
//     "Morwen": { "displayName": "Morwen" },
//     "Narrator": { "displayName": "{G_NarratorName}" }
//   }
//
// The display name of a character id, in this order:
//   1. an empty or blank id has no display name;
//   2. the managed text of category "CharacterNames" with the id as key, in the selected locale;
//   3. the display-name transform (the game's hook), given the id and that name (empty when there
//      is none); it may change or clear the name;
//   4. still empty: the display name configured in game.json, which the transform never sees;
//   5. a name written as "{expression}" is evaluated through the variable store; a name that
//      cannot be evaluated is shown as written and logged.
// Nothing is cached: the locale, the variables and the game's switches may change between lines.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"

namespace engine {

class VariableStore;

struct CharacterMetadata {
    std::string displayName;
};

class CharacterManager : public EngineService {
public:
    inline static const std::string kNamesCategory = "CharacterNames";

    using DisplayNameTransform = std::function<std::string(const std::string& characterId, std::string name)>;
    using VariableStoreProvider = std::function<VariableStore*()>;

    explicit CharacterManager(const EngineConfiguration& config);

    // nullopt when the id is blank or no name is known for it anywhere.
    [[nodiscard]] std::optional<std::string> TryGetDisplayName(std::string_view characterId) const;
    // The display name, or the id itself when there is none.
    [[nodiscard]] std::string GetDisplayName(std::string_view characterId) const;

    [[nodiscard]] const CharacterMetadata* FindCharacter(std::string_view characterId) const;
    // Ids configured in game.json, sorted.
    [[nodiscard]] std::vector<std::string> CharacterIds() const;

    // Replaces the previous one; an empty function removes it.
    void SetDisplayNameTransform(DisplayNameTransform transform) { transform_ = std::move(transform); }
    // Where "{expression}" names read their variables: the variable store service, unless a
    // provider is set here (tools and tests that hold their own store).
    void SetVariableStoreProvider(VariableStoreProvider provider) { variableStoreProvider_ = std::move(provider); }

private:
    [[nodiscard]] VariableStore* FindVariableStore() const;
    [[nodiscard]] std::string EvaluateName(std::string_view characterId, std::string name) const;

    std::map<std::string, CharacterMetadata, std::less<>> characters_;
    DisplayNameTransform transform_;
    VariableStoreProvider variableStoreProvider_;
};

}  // namespace engine
