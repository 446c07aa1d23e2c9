/*
 * Keeps the managed texts of two locales, source and selected, in tables by category and answers
 * lookups from them, selected first. Load is the single place that fills those tables:
 * initialisation, the locale-change task and Reload all go through it, and it also empties the
 * script cache and the record of warnings given. Script texts take a separate path, read one
 * document at a time on demand and cached until the next Load. Initialisation has to come before
 * lookups, since it settles the source locale that each fallback depends on.
 */
#include "platform/script/localization/TextManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/LocalizationManager.h"

namespace engine {

namespace {

constexpr std::string_view kScriptsFolder = "Scripts/";

}  // namespace

TextManager::TextManager(const EngineConfiguration& config) : loader_(config.contentPath, "text", {".txt"}) {
    // Only needed when there is no localization service, which is known at initialisation.
    localizationConfig_.contentPath = config.contentPath;
    // The localization section is copied under the same key, so this reduced configuration can be
    // parsed just like the full one later.
    if (const auto it = config.json.find("localization"); it != config.json.end())
        localizationConfig_.json["localization"] = *it;
}

TextManager::~TextManager() = default;

Task<> TextManager::InitializeServiceAsync(CancellationToken token) {
    (void)token;
    localization_ = ScriptEngine::GetService<LocalizationManager>();
    if (localization_) {
        // Must be set before Load, which reads the source table by this name and compares the
        // selected locale with it.
        sourceLocale_ = localization_->SourceLocale();
        // The task captures this, so DestroyService has to remove it by the stored id. Load runs
        // inside it without suspending, so the new texts are in place when the task completes.
        localeTask_ = localization_->AddChangeLocaleTask([this](const std::string& locale) -> Task<> {
            Load(locale);
            co_return;
        });
        Load(localization_->SelectedLocale());
    } else {
        // Without the localization service there is only the language the scripts are written in.
        sourceLocale_ = LocalizationConfiguration::FromConfiguration(localizationConfig_).sourceLocale;
        Load(sourceLocale_);
    }
    co_return;
}

void TextManager::DestroyService() {
    if (localization_) localization_->RemoveChangeLocaleTask(localeTask_);
    localization_ = nullptr;
    localeTask_ = 0;
}

void TextManager::Reload() { Load(localization_ ? localization_->SelectedLocale() : sourceLocale_); }

void TextManager::Load(const std::string& locale) {
    // Assigned first because SelectedIsSource and the second LoadTable call below both read it.
    locale_ = locale;
    source_ = LoadTable(sourceLocale_);
    // With the source locale selected this table stays empty, so the same files are not parsed and
    // held twice.
    selected_ = SelectedIsSource() ? Table{} : LoadTable(locale_);
    // Cache keys already include the locale; clearing is what lets a Reload pick up edited script
    // files. It also invalidates pointers that ScriptDocument returned earlier.
    scriptDocuments_.clear();
    // A text still missing after this load is reported again, once.
    warned_.clear();
    loaded_ = true;
    // Raised last, so a handler that asks for texts already gets the new ones.
    changed_->Invoke();
}

TextManager::Table TextManager::LoadTable(const std::string& locale) {
    Table table;
    // The slash belongs to the prefix so that "en" does not also match a folder such as "en-US".
    // Cutting it off leaves the category: "en/CharacterNames" becomes "CharacterNames".
    const std::string prefix = locale + "/";
    for (const std::string& path : loader_.Locate(prefix)) {
        const std::string category = path.substr(prefix.size());
        if (category.starts_with(kScriptsFolder)) continue;  // read per script, when asked for
        // A file that cannot be loaded adds no category, so lookups in it fall back as if the file
        // did not exist.
        if (auto document = LoadDocument(path)) table.emplace(category, std::move(*document));
    }
    return table;
}

// Returns nullopt only when the bytes cannot be loaded. Parse errors are logged and the document
// is still returned with what could be read. The path comes without folder or extension, so
// "en/CharacterNames" is named "text/en/CharacterNames.txt" for the parser.
std::optional<ManagedTextDocument> TextManager::LoadDocument(const std::string& resourcePath) {
    const auto bytes = loader_.LoadBytes(resourcePath);
    if (!bytes) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    ManagedTextDocument document = ManagedTextDocument::Parse(text, "text/" + resourcePath + ".txt");
    for (const auto& error : document.errors()) Log::Error("Managed text: " + error.ToString());
    for (const auto& warning : document.warnings()) Log::Warning("Managed text: " + warning.ToString());
    return document;
}

// Tests whether the record exists, not whether it has content: a key present with an empty value
// in the selected locale counts as found and hides the source value.
std::optional<std::string> TextManager::TryGetRecordValue(std::string_view key, std::string_view category) const {
    auto find = [&](const Table& table) -> const std::string* {
        // The table's transparent hash allows this search by string_view without building a
        // std::string.
        const auto it = table.find(category);
        return it == table.end() ? nullptr : it->second.Find(key);
    };
    if (!SelectedIsSource())
        if (const std::string* value = find(selected_)) return *value;
    if (const std::string* value = find(source_)) return *value;
    return std::nullopt;
}

std::string TextManager::GetRecordValue(std::string_view key, std::string_view category) {
    if (auto value = TryGetRecordValue(key, category)) return std::move(*value);
    std::string id = std::string(category) + "/" + std::string(key);
    // insert reports true only for a new id, which limits the warning to one per load.
    // GetScriptText shares this set, with ids that start with the scripts folder.
    if (warned_.insert(id).second)
        Log::Warning("No managed text '" + std::string(key) + "' in category '" + std::string(category) +
                     "' for locale '" + locale_ + "' or the source locale '" + sourceLocale_ + "'");
    return {};
}

// Merges both locales without repeating a key. With source A=1, B=2 and selected B=3, C=4 the
// result is A=1, B=3, C=4.
std::vector<ManagedTextRecord> TextManager::GetAll(std::string_view category) const {
    std::vector<ManagedTextRecord> out;
    const auto sourceIt = source_.find(category);
    const auto selectedIt = SelectedIsSource() ? selected_.end() : selected_.find(category);
    const ManagedTextDocument* selected = selectedIt == selected_.end() ? nullptr : &selectedIt->second;
    if (sourceIt != source_.end())
        for (const auto& record : sourceIt->second.records()) {
            const std::string* translated = selected ? selected->Find(record.key) : nullptr;
            out.push_back({record.key, translated ? *translated : record.value});
        }
    // If the source locale lacks the category altogether, each selected record is added here.
    if (selected)
        for (const auto& record : selected->records())
            if (sourceIt == source_.end() || !sourceIt->second.Find(record.key)) out.push_back(record);
    return out;
}

std::vector<std::string> TextManager::Categories() const {
    std::vector<std::string> out;
    for (const auto& [name, document] : source_) out.push_back(name);
    for (const auto& [name, document] : selected_) out.push_back(name);
    // Sorting comes first because unique removes only neighbouring duplicates, and a category
    // found in both locales was added twice.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Looks up one script's document through the cache. Absence is cached too, so a script without a
// file is searched for once per load. The returned pointer refers into the map: adding other
// scripts leaves it valid, the next Load does not.
const ManagedTextDocument* TextManager::ScriptDocument(const std::string& locale, std::string_view scriptName) {
    std::string cacheKey = locale + "\n" + std::string(scriptName);
    if (const auto it = scriptDocuments_.find(cacheKey); it != scriptDocuments_.end())
        return it->second ? &*it->second : nullptr;
    std::optional<ManagedTextDocument> document;
    const std::string path = locale + "/" + std::string(kScriptsFolder) + std::string(scriptName);
    // The name becomes part of a path, so its form is checked before the loader sees it. A
    // rejected name is cached as having no document, which keeps this error from repeating on each
    // lookup.
    if (const std::string problem = ResourceLoader::CheckPathForm(scriptName); !problem.empty())
        Log::Error("Script texts of '" + std::string(scriptName) + "' cannot be looked up: " + problem);
    else if (loader_.Exists(path))  // most scripts have no translation in most locales: not an error
        document = LoadDocument(path);
    auto& slot = scriptDocuments_[std::move(cacheKey)];
    slot = std::move(document);
    return slot ? &*slot : nullptr;
}

// An empty std::function would throw when called, so without a transform the text passes through
// unchanged.
std::string TextManager::Transformed(std::string text) const {
    return scriptTextTransform_ ? scriptTextTransform_(std::move(text)) : text;
}

std::string TextManager::GetScriptText(std::string_view scriptName, std::string_view textId,
                                       std::string_view sourceText) {
    // Skipped when the source locale is selected, so there the caller's sourceText wins over a
    // document in the source locale's folder.
    if (!SelectedIsSource())
        if (const auto* document = ScriptDocument(locale_, scriptName))
            if (const std::string* value = document->Find(textId)) return Transformed(*value);
    // An empty sourceText counts as not given, and the search goes on to the source locale's own
    // document.
    if (!sourceText.empty()) return Transformed(std::string(sourceText));
    if (const auto* document = ScriptDocument(sourceLocale_, scriptName))
        if (const std::string* value = document->Find(textId)) return Transformed(*value);
    if (scriptSourceProvider_)
        if (auto value = scriptSourceProvider_(std::string(scriptName), std::string(textId)))
            return Transformed(std::move(*value));
    std::string id = std::string(kScriptsFolder) + std::string(scriptName) + "/" + std::string(textId);
    if (warned_.insert(std::move(id)).second)
        Log::Warning("No text '" + std::string(textId) + "' of script '" + std::string(scriptName) + "' for locale '" +
                     locale_ + "'");
    return {};
}

}  // namespace engine
