/*
 * Strikes one character's name out of displayed text by hooking two static functions into the
 * engine's services. Install reads the list of name forms into storage kept per world, then
 * registers one function for speaker labels and one for script text. From then on the engine calls
 * them, and both look up the switch variable and the stored list on each call, so no result is
 * cached here. Labels depend on the character id and the selected locale, while script text is
 * scanned for the whole list.
 */
#include "story/NameErasure.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/FileIO.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/CharacterManager.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/localization/TextManager.h"

namespace veyra {

namespace {

// Works left to right and resumes after the inserted text, so a replacement that contains the
// searched text is not matched again. An empty search text would match at every position, hence
// the early return.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

std::string SelectedLocale() {
    const auto* localization = engine::ScriptEngine::GetService<engine::LocalizationManager>();
    return localization ? localization->SelectedLocale() : std::string();
}

}  // namespace

const std::vector<std::string>& NameErasure::morwenNames() {
    static const std::vector<std::string> ids{"Morwen", "Morwen_1", "QMorwen", "PrincessMorwen", "DemonKingMorwen"};
    return ids;
}

bool NameErasure::IsHeroine(std::string_view characterId) {
    const auto& ids = morwenNames();
    return std::find(ids.begin(), ids.end(), characterId) != ids.end();
}

bool NameErasure::ErasureOn() {
    const auto* variables = engine::ScriptEngine::GetService<engine::CustomVariableManager>();
    // The comparison is exact: "true" or "1" leaves the erasure off, and so does a missing
    // variable service.
    return variables && variables->GetVariableValue(kSwitch) == "True";
}

std::string NameErasure::EraseMorwenAuthorName(const std::string& characterId, std::string displayName) {
    if (!IsHeroine(characterId) || !ErasureOn()) return displayName;
    const std::string locale = SelectedLocale();
    // The first form that lists the locale wins, and only that form is replaced. With "Morwen"
    // listed for "en", the label "Princess Morwen" becomes "Princess <sprite=0>"; a label that
    // doesn't contain the form comes back unchanged.
    const auto form = std::find_if(storedForms().begin(), storedForms().end(), [&](const HeroineNameForm& f) {
        return std::find(f.locales.begin(), f.locales.end(), locale) != f.locales.end();
    });
    if (form == storedForms().end()) return {};
    ReplaceAll(displayName, form->name, kSprite);
    return displayName;
}

std::string NameErasure::EraseMorwenInScript(std::string text) {
    if (!ErasureOn()) return text;
    // Each pass works on the result of the one before, so a longer form must stand ahead of a
    // shorter one it contains. With "Morwen" ahead of "Morwen Vale", the text "Morwen Vale" turns
    // into "███ Vale" and the second form no longer matches.
    for (const HeroineNameForm& form : storedForms()) ReplaceAll(text, form.name, kBar);
    return text;
}

engine::Expected<std::vector<HeroineNameForm>> NameErasure::ParseForms(std::string_view text,
                                                                       const std::string& label) {
    const auto json = engine::JsonReader::ParseOrDiscarded(text);
    if (!json.is_object() || !json.contains("forms") || !json["forms"].is_array())
        return engine::Fail(label + ": /forms must be a list of name forms");
    std::vector<HeroineNameForm> forms;
    const auto& list = json["forms"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Messages point at the entry by its zero-based index, so a bad name in the third entry
        // reads "/forms/2/name must be a string". Any such error rejects the whole list.
        const std::string where = label + ": /forms/" + std::to_string(i);
        const auto& entry = list[i];
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
            return engine::Fail(where + "/name must be a string");
        HeroineNameForm form{entry["name"].get<std::string>(), {}};
        // Locales are optional. A form without them is never picked for a label but is still
        // struck out of script text.
        if (entry.contains("locales")) {
            if (!entry["locales"].is_array()) return engine::Fail(where + "/locales must be a list of locales");
            for (const auto& locale : entry["locales"]) {
                if (!locale.is_string()) return engine::Fail(where + "/locales must be a list of locales");
                form.locales.push_back(locale.get<std::string>());
            }
        }
        // Tested after the locales, so an entry with an empty name and malformed locales still
        // fails the list instead of being skipped.
        if (form.name.empty()) {
            engine::Log::Warning(where + ": an empty name form is skipped");
            continue;
        }
        forms.push_back(std::move(form));
    }
    return forms;
}

engine::Expected<std::vector<HeroineNameForm>> NameErasure::LoadForms(const std::string& contentPath) {
    const engine::ResourceLoader loader(contentPath, "Data", {".json"});
    const auto file = loader.Resolve("HeroineNames");
    if (!file) return engine::Fail("Name erasure: " + file.message());
    const auto text = engine::FileIO::Read(*file);
    if (!text) return engine::Fail("Name erasure: " + file->string() + " cannot be read");
    return ParseForms(*text, "Data/HeroineNames.json");
}

void NameErasure::SetForms(std::vector<HeroineNameForm> forms) {
    // Repeats the parser's filter for callers that pass their own list. An empty name that lists a
    // locale would otherwise be picked for labels ahead of a usable form further down.
    std::erase_if(forms, [](const HeroineNameForm& f) { return f.name.empty(); });
    storedForms() = std::move(forms);
}

const std::vector<HeroineNameForm>& NameErasure::forms() { return storedForms(); }

void NameErasure::Install() {
    auto forms = LoadForms(engine::ScriptEngine::Configuration().contentPath);
    if (!forms) {
        engine::Log::Error(forms.message() + "; the heroine's name will not be erased");
        // Replaces whatever an earlier Install stored, so old forms don't outlive a failed load.
        SetForms({});
    } else {
        SetForms(std::move(forms).value());
    }
    // The hooks are set even when loading failed. They read the stored list when called, so a
    // later SetForms takes effect without installing again.
    if (auto* characters = engine::ScriptEngine::GetService<engine::CharacterManager>())
        characters->SetDisplayNameTransform(&NameErasure::EraseMorwenAuthorName);
    if (auto* texts = engine::ScriptEngine::GetService<engine::TextManager>())
        texts->SetScriptTextTransform(&NameErasure::EraseMorwenInScript);
}

// Consults neither the forms nor the locale: the result is the sprite tag alone, not a name with
// part of it replaced.
std::optional<std::string> CustomTextManager::EraseMorwenAuthorName(std::string_view authorID) {
    if (NameErasure::IsHeroine(authorID) && NameErasure::ErasureOn()) return std::string(NameErasure::kSprite);
    return std::nullopt;
}

void CustomTextManager::EraseMorwenDialogue(std::string_view) { (void)SelectedLocale(); }

}  // namespace veyra
