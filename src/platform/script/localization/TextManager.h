#pragma once
// The managed-text service: texts that the game's UI shows by category and key, and the
// translations of script texts, in the selected locale.
//
// Files (see ManagedTextDocument.h for the format), through the content's "text" folder:
//   text/<locale>/<Category>.txt              managed texts, e.g. text/en/CharacterNames.txt
//   text/<locale>/Scripts/<ScriptName>.txt    translations of a script's texts by text id
// A key missing in the selected locale falls back to the source locale, then to the empty string
// with one warning per key and locale.
//
// When things happen:
//   - Every managed-text file of the selected and of the source locale is read when the service
//     initialises and again each time the localization service changes the locale, before its
//     locale-changed notification; OnManagedTextChanged is raised right after each such reload.
//     A script's translations are read the first time one of its texts is asked for, and dropped on
//     the next reload.
//   - A malformed line is logged as an error naming the file and line, and skipped.
//   - The script-text transform (the game's hook) runs on every script text resolved here, whether
//     it came from a translation or from the script's own source text, before anyone checks it for
//     emptiness; a text that was not found at all stays empty and is not transformed.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/localization/LocalizableText.h"
#include "platform/script/localization/ManagedTextDocument.h"
#include "platform/ui/Event.h"

namespace engine {

class LocalizationManager;

class TextManager : public EngineService {
public:
    using ManagedTextChangedEvent = Event<>;
    using ScriptTextTransform = std::function<std::string(std::string text)>;
    // The source text of a script's line by id, for texts known by id alone; nullopt when unknown.
    using ScriptSourceProvider =
        std::function<std::optional<std::string>(const std::string& scriptName, const std::string& textId)>;

    explicit TextManager(const EngineConfiguration& config);
    ~TextManager() override;

    Task<> InitializeServiceAsync(CancellationToken token) override;
    void DestroyService() override;

    // The locale whose texts are loaded (the selected one once initialised).
    [[nodiscard]] const std::string& Locale() const { return locale_; }
    [[nodiscard]] const std::string& SourceLocale() const { return sourceLocale_; }
    [[nodiscard]] bool Loaded() const { return loaded_; }

    // The value in the selected locale, else the source locale's; empty (warned once) when neither has it.
    [[nodiscard]] std::string GetRecordValue(std::string_view key, std::string_view category);
    // The same without the warning, for callers that have a fallback of their own.
    [[nodiscard]] std::optional<std::string> TryGetRecordValue(std::string_view key, std::string_view category) const;
    // Every record of the category: the source locale's keys in file order with the selected
    // locale's values where it has them, then keys only the selected locale has.
    [[nodiscard]] std::vector<ManagedTextRecord> GetAll(std::string_view category) const;
    // Names of the categories of either locale, sorted.
    [[nodiscard]] std::vector<std::string> Categories() const;

    // The script text in the selected locale: its translation there; else `sourceText` when given;
    // else the source locale's document, then the source provider. Empty when none of them has it.
    [[nodiscard]] std::string GetScriptText(std::string_view scriptName, std::string_view textId,
                                            std::string_view sourceText = {});
    [[nodiscard]] std::string GetScriptText(const LocalizableText& text) {
        return GetScriptText(text.scriptName, text.textId, text.sourceText);
    }

    // Reads the files of the current locale again (a writer edited them), then notifies.
    void Reload();

    [[nodiscard]] ManagedTextChangedEvent& OnManagedTextChanged() { return *changed_; }
    [[nodiscard]] std::weak_ptr<ManagedTextChangedEvent> ManagedTextChangedEventRef() const { return changed_; }

    // Replaces the previous one; an empty function removes it.
    void SetScriptTextTransform(ScriptTextTransform transform) { scriptTextTransform_ = std::move(transform); }
    void SetScriptSourceProvider(ScriptSourceProvider provider) { scriptSourceProvider_ = std::move(provider); }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };
    using Table = std::unordered_map<std::string, ManagedTextDocument, NameHash, std::equal_to<>>;

    void Load(const std::string& locale);
    [[nodiscard]] Table LoadTable(const std::string& locale);
    [[nodiscard]] std::optional<ManagedTextDocument> LoadDocument(const std::string& resourcePath);
    [[nodiscard]] const ManagedTextDocument* ScriptDocument(const std::string& locale, std::string_view scriptName);
    [[nodiscard]] std::string Transformed(std::string text) const;
    [[nodiscard]] bool SelectedIsSource() const { return locale_ == sourceLocale_; }

    EngineConfiguration localizationConfig_;
    ResourceLoader loader_;
    std::string sourceLocale_;
    std::string locale_;
    bool loaded_ = false;
    Table source_;
    Table selected_;  // empty while the source locale is selected
    // By locale + "\n" + script name; nullopt for a script without a document.
    std::unordered_map<std::string, std::optional<ManagedTextDocument>> scriptDocuments_;
    std::unordered_set<std::string> warned_;
    std::shared_ptr<ManagedTextChangedEvent> changed_ = std::make_shared<ManagedTextChangedEvent>();
    LocalizationManager* localization_ = nullptr;
    int localeTask_ = 0;
    ScriptTextTransform scriptTextTransform_;
    ScriptSourceProvider scriptSourceProvider_;
};

}  // namespace engine
