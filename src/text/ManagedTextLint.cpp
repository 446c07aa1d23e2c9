/*
 * Reports interface texts that would not follow the chosen language, in two passes over one
 * content folder. The first parses the scenes, flattens each object tree into labels and
 * providers, matches the two by object path, and looks up the providers that serve a label in
 * every locale. The second takes the records of the source locale's categories and looks for each
 * key in the other locales. Both passes share one TextFolders, which caches parsed documents, so a
 * file needed by many providers is loaded once.
 */
#include "text/ManagedTextLint.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string_view>

#include "platform/core/JsonReader.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/localization/ManagedTextDocument.h"

namespace veyra {

namespace {

using engine::SceneDiagnostic;

// Null bytes give an empty text, so callers can pass on the loader's result without a check.
std::string TextOf(const std::shared_ptr<const std::vector<std::uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The managed texts of every locale folder, read once per category.
class TextFolders {
public:
    // The parameter is moved into source_, so the body must use the member and not sourceLocale.
    TextFolders(const std::string& contentPath, std::string sourceLocale)
        : texts_(contentPath, "text", {".txt"}), source_(std::move(sourceLocale)) {
        // With an error code, a content folder that has no text folder gives an empty walk instead
        // of an exception; the source is then the only locale.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(contentPath) / "text", ec))
            if (entry.is_directory(ec)) locales_.push_back(entry.path().filename().string());
        // Directory order is unspecified, so sorting keeps the order of the diagnostics the same
        // from run to run.
        std::sort(locales_.begin(), locales_.end());
        // The source first: a record missing there is the first thing a writer must fix.
        locales_.erase(std::remove(locales_.begin(), locales_.end(), source_), locales_.end());
        // The source goes in even when it has no folder, so the list is never empty and missing
        // source texts are still reported. It was erased above first; otherwise it would stand
        // twice and its gaps would be reported twice.
        locales_.insert(locales_.begin(), source_);
    }

    [[nodiscard]] const std::vector<std::string>& locales() const { return locales_; }
    [[nodiscard]] const std::string& source() const { return source_; }

    // nullptr when the locale has no file for the category.
    [[nodiscard]] const engine::ManagedTextDocument* Document(const std::string& locale, const std::string& category) {
        const auto key = std::make_pair(locale, category);
        // A cached miss counts as found too: the empty optional answers nullptr without asking the
        // loader again.
        if (auto found = documents_.find(key); found != documents_.end())
            return found->second ? &*found->second : nullptr;
        std::optional<engine::ManagedTextDocument> document;
        const std::string path = locale + "/" + category;
        if (texts_.Exists(path))
            document = engine::ManagedTextDocument::Parse(TextOf(texts_.LoadBytes(path)), FileName(locale, category));
        auto& slot = documents_[key] = std::move(document);
        // Map nodes stay where they are when others are inserted, so this pointer is good for the
        // life of the TextFolders. The second pass relies on that: it holds the source document
        // while it loads the translations.
        return slot ? &*slot : nullptr;
    }

    // The categories of a locale ("UI", "Menus/Settings"), without its script translations.
    [[nodiscard]] std::vector<std::string> Categories(const std::string& locale) const {
        std::vector<std::string> categories;
        const std::string prefix = locale + "/";
        for (const auto& path : texts_.Locate(prefix)) {
            // Cuts off the locale, so "en/Menus/Settings" with the prefix "en/" becomes
            // "Menus/Settings", the form that Document and FileName expect.
            std::string category = path.substr(prefix.size());
            if (!category.starts_with("Scripts/")) categories.push_back(std::move(category));
        }
        return categories;
    }

    [[nodiscard]] static std::string FileName(const std::string& locale, const std::string& category) {
        return "text/" + locale + "/" + category + ".txt";
    }

private:
    engine::ResourceLoader texts_;
    std::string source_;
    // The source locale first, then the others in sorted order.
    std::vector<std::string> locales_;
    // Keyed by locale and category; an empty optional records that the locale has no such file.
    std::map<std::pair<std::string, std::string>, std::optional<engine::ManagedTextDocument>> documents_;
};

struct Label {
    std::string objectPath;  // "Settings/Reset/Label"
    std::string pointer;     // JSON pointer of the Text's "text" field
    std::string text;
};

struct Provider {
    std::string objectPath;
    std::string pointer;  // of the component
    std::string target;   // the object path of its target; the provider's own object when none
    std::string category;
    std::string key;
};

// A missing field and one of another type both read as empty, which callers treat as not given, so
// a malformed component does not throw here.
std::string StringField(const nlohmann::json& component, const char* name) {
    const auto found = component.find(name);
    return found != component.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Objects that are template instances are checked in the template's own file.
void Walk(const nlohmann::json& object, const std::string& path, const std::string& pointer, std::vector<Label>& labels,
          std::vector<Provider>& providers) {
    // The return leaves out the children of a template instance as well, not just the object
    // itself.
    if (!object.is_object() || object.contains("template")) return;
    if (const auto components = object.find("components"); components != object.end() && components->is_array())
        for (std::size_t i = 0; i < components->size(); ++i) {
            const auto& component = (*components)[i];
            if (!component.is_object()) continue;
            const std::string type = StringField(component, "type");
            // The index counts every entry of the array, also those skipped, because a JSON
            // pointer addresses the position in the file. The first component of the second child
            // of the first object is "/objects/0/children/1/components/0".
            const std::string at = pointer + "/components/" + std::to_string(i);
            if (type == "Text") {
                // A Text without a "text" field is listed with an empty text. It needs no provider
                // itself, but its path still marks a provider aimed at it as serving a label.
                labels.push_back({path, at + "/text", StringField(component, "text")});
            } else if (type == "ManagedTextProvider") {
                const std::string target = StringField(component, "target");
                // The target is later compared with label paths as it stands, so it must be the
                // full path from the scene's root object, such as "Settings/Reset/Label".
                providers.push_back({path, at, target.empty() ? path : target, StringField(component, "category"),
                                     StringField(component, "key")});
            }
        }
    if (const auto children = object.find("children"); children != object.end() && children->is_array())
        for (std::size_t i = 0; i < children->size(); ++i) {
            const auto& child = (*children)[i];
            const std::string name = child.is_object() ? StringField(child, "name") : std::string();
            Walk(child, path + "/" + name, pointer + "/children/" + std::to_string(i), labels, providers);
        }
}

void LintScene(const std::string& file, const nlohmann::json& scene, TextFolders& texts,
               std::vector<SceneDiagnostic>& out) {
    std::vector<Label> labels;
    std::vector<Provider> providers;
    if (const auto objects = scene.find("objects"); objects != scene.end() && objects->is_array())
        for (std::size_t i = 0; i < objects->size(); ++i) {
            const auto& object = (*objects)[i];
            Walk(object, object.is_object() ? StringField(object, "name") : std::string(),
                 "/objects/" + std::to_string(i), labels, providers);
        }

    // Both sets are filled from the whole scene before anything is checked, because a provider may
    // stand before or after the label it targets, in another branch of the tree.
    std::set<std::string> provided;
    for (const auto& provider : providers) provided.insert(provider.target);
    std::set<std::string> shown;
    for (const auto& label : labels) shown.insert(label.objectPath);
    for (const auto& label : labels)
        if (NeedsManagedText(label.text) && !provided.contains(label.objectPath))
            out.push_back(
                {file, label.pointer,
                 "'" + label.text + "' on " + label.objectPath +
                     " is shown in every language as written: give it a ManagedTextProvider (or leave it empty "
                     "when the game fills it)"});

    // A provider without a label is a lookup the game makes itself, which may fall back (the
    // preview's samples fall back to an ending's default).
    for (const auto& provider : providers) {
        if (!shown.contains(provider.target)) continue;
        // Without a category and key there is nothing to look up; going on would add one
        // misleading "no managed text" message per locale to this one.
        if (provider.category.empty() || provider.key.empty()) {
            out.push_back({file, provider.pointer,
                           "ManagedTextProvider on " + provider.objectPath + " names no category and key"});
            continue;
        }
        // One diagnostic for each locale that lacks the record, all at the same pointer. With en,
        // ja and ru, a key found only in en gives two. A missing file counts like a missing key.
        for (const auto& locale : texts.locales()) {
            const auto* document = texts.Document(locale, provider.category);
            if (!document || !document->Find(provider.key))
                out.push_back(
                    {file, provider.pointer,
                     "no managed text '" + provider.key + "' in " + TextFolders::FileName(locale, provider.category)});
        }
    }
}

}  // namespace

bool NeedsManagedText(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Plain char may be signed, and the first byte of "日" would then be negative and fail the
        // comparison with 0x80; the cast keeps it at 0xE6.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    });
}

std::vector<SceneDiagnostic> LintManagedTexts(const std::string& contentPath) {
    std::vector<SceneDiagnostic> out;
    // Stays "en" when there is no configuration, or when its sourceLocale is missing or not a
    // string.
    std::string sourceLocale = "en";
    if (const auto configuration = engine::EngineConfiguration::Load(contentPath)) {
        const auto& localization = configuration->Section("localization");
        if (const auto found = localization.find("sourceLocale"); found != localization.end() && found->is_string())
            sourceLocale = found->get<std::string>();
    }
    // Built once for the whole run, so that scenes and the translation pass below share its cache.
    TextFolders texts(contentPath, sourceLocale);

    engine::ResourceLoader scenes(contentPath, "scenes", {".json"});
    for (const auto& name : scenes.Locate("")) {
        // A file that does not parse is the scene checker's to report.
        const auto scene = engine::JsonReader::ParseOrDiscarded(TextOf(scenes.LoadBytes(name)));
        if (scene.is_discarded() || !scene.is_object()) continue;
        LintScene("scenes/" + name + ".json", scene, texts, out);
    }

    // Every record of the source's categories in every other language. Script translations are by
    // text id and may lag behind a rewrite; the interface's words may not.
    for (const auto& category : texts.Categories(sourceLocale)) {
        const auto* source = texts.Document(sourceLocale, category);
        if (!source) continue;
        for (const auto& locale : texts.locales()) {
            // The source would only be compared with itself.
            if (locale == sourceLocale) continue;
            // Null when the locale lacks the whole file; each source record is then reported
            // singly, so three records give three diagnostics. Keys found only in a translation
            // are not reported.
            const auto* translated = texts.Document(locale, category);
            for (const auto& record : source->records())
                if (!translated || !translated->Find(record.key))
                    out.push_back({TextFolders::FileName(locale, category), record.key,
                                   "no translation of '" + record.key + "' (" +
                                       TextFolders::FileName(sourceLocale, category) + ")"});
        }
    }
    return out;
}

}  // namespace veyra
