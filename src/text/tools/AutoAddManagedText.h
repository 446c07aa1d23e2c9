#pragma once
// Authoring tool: the objects that hold the settings preview's sample texts, one managed-text
// provider (category "Script") per sample key, as children of a holder object in a scene file.
//
//   InitPlayer    "G_END1_PlayerText1" … "G_END3_PlayerText14" (42 keys, in that order)
//   InitCharacter "CharacterText1" … "CharacterText<characterTextCount>"
//   SetCharacter  every provider below the holder whose object name begins "CharacterText" is
//                 renamed (object and key) to "G_END1_" + that name
//   FindEmpty     names every provider below the holder whose category is empty
//
// Unlike an editor button pressed twice, every step is safe to repeat: a key that already has its
// object is not added again, and a name already renamed is left alone, so running the whole tool
// twice gives the same scene.
//
// The holder is a JSON object of a scene file (see docs/scenes.md); children and components keep
// their order and every other field is left untouched.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace veyra {

class AutoAddManagedText {
public:
    using Json = nlohmann::ordered_json;

    int playerTextCount = 42;
    int characterTextCount = 14;

    // The key of player sample i (1 … 42).
    [[nodiscard]] static std::string PlayerKey(int i);

    // Each returns how many objects it added or renamed.
    int InitPlayer(Json& holder) const;
    int InitCharacter(Json& holder) const;
    int SetCharacter(Json& holder) const;
    // The object names, each also logged as "<name> is Empty!!".
    [[nodiscard]] std::vector<std::string> FindEmpty(const Json& holder) const;
};

}  // namespace veyra
