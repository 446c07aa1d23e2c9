#pragma once
// The heroine's name struck out once the story sets "EraseName" to "True": name labels of her
// character ids show "<sprite=0>" in place of the name form of the text language, and every form of
// her name in every resolved script text becomes "███". The switch is read each time a text is
// resolved, so it takes effect with the next text shown.
//
// The name forms are content, content/Data/HeroineNames.json:
//   { "forms": [ { "name": "Morwen", "locales": ["en", "es", …] }, { "name": "莫雯", "locales": ["zh-CN"] }, … ] }
// in the order texts are scanned. An empty form is skipped (it would match everywhere).
//
// Install() hooks both operations into the engine's character service and text service; it runs
// whenever the engine has initialised.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Expected.h"
#include "platform/core/WorldContext.h"

namespace veyra {

struct HeroineNameForm {
    std::string name;
    std::vector<std::string> locales;
};

class NameErasure {
public:
    static constexpr std::string_view kSwitch = "EraseName";
    static constexpr std::string_view kSprite = "<sprite=0>";
    static constexpr std::string_view kBar = "\u2588\u2588\u2588";

    // Her character ids: "Morwen", "Morwen_1", "QMorwen", "PrincessMorwen", "DemonKingMorwen".
    [[nodiscard]] static const std::vector<std::string>& morwenNames();
    [[nodiscard]] static bool IsHeroine(std::string_view characterId);
    [[nodiscard]] static bool ErasureOn();

    // The label's name with her form of the current text language struck out; a language without
    // a form gives "" (the engine then shows the configured display name).
    [[nodiscard]] static std::string EraseMorwenAuthorName(const std::string& characterId, std::string displayName);
    // Every form of her name, whatever the language, as a black bar.
    [[nodiscard]] static std::string EraseMorwenInScript(std::string text);

    [[nodiscard]] static engine::Expected<std::vector<HeroineNameForm>> LoadForms(const std::string& contentPath);
    [[nodiscard]] static engine::Expected<std::vector<HeroineNameForm>> ParseForms(std::string_view json,
                                                                                   const std::string& label);
    static void SetForms(std::vector<HeroineNameForm> forms);
    [[nodiscard]] static const std::vector<HeroineNameForm>& forms();

    // Reads the forms from the content and hooks the engine's services (logged when the file is bad).
    static void Install();

private:
    // The running world's: a new world has no forms until Install reads them.
    static std::vector<HeroineNameForm>& storedForms() {
        return engine::WorldStatic<NameErasure, std::vector<HeroineNameForm>>();
    }
};

// The game's own text utility, kept for the tools that call it.
class CustomTextManager {
public:
    // "<sprite=0>" for a heroine id while the erasure is on, otherwise nothing (empty optional).
    [[nodiscard]] static std::optional<std::string> EraseMorwenAuthorName(std::string_view authorID);
    // Reads the selected language and changes nothing.
    static void EraseMorwenDialogue(std::string_view dialogue);
};

}  // namespace veyra
