/*
 * Turns the text resource of one category into a list of distinct names. The one-argument
 * LoadListByCate takes the content folder and locale from the running engine and passes them to
 * the other overload, which reads the bytes and hands them to ParseNames. No result means a
 * category number below 1 or a resource that is absent or can't be loaded, while a resource
 * without names gives an empty list.
 */
#include "title/ThanksLinkData.h"

#include <unordered_set>

#include "platform/script/ResourceLoader.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/LocalizationManager.h"

namespace veyra {

std::vector<std::string> ThanksLinkData::ParseNames(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string> names;
    // Repeats are found by hash, so a list of tens of thousands of names reads in one pass.
    std::unordered_set<std::string_view> seen;
    std::size_t start = 0;
    // "A\r\n\r\nB\r\nA" splits into "A", "", "B", "A" and yields A, B. The last piece needs no
    // separator after it, and a lone "\n" does not split.
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        const std::string_view piece =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // The set's views point into `text`, not into `names`, whose strings may move as it grows.
        if (!piece.empty() && seen.insert(piece).second) names.emplace_back(piece);
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
    return names;
}

std::optional<std::vector<std::string>> ThanksLinkData::LoadListByCate(int cateId, const std::string& contentPath,
                                                                       const std::string& locale) {
    if (cateId < 1) return std::nullopt;
    engine::ResourceLoader loader(contentPath, "Data", {".txt"});
    loader.SetLocale(locale);
    const std::string path = std::string(kResourcePrefix) + std::to_string(cateId);
    if (!loader.Exists(path)) return std::nullopt;
    const auto bytes = loader.LoadBytes(path);
    if (!bytes) return std::nullopt;
    return ParseNames(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::optional<std::vector<std::string>> ThanksLinkData::LoadListByCate(int cateId) {
    std::string locale;
    // With the source language selected, or without a localization service, the locale stays
    // empty.
    if (const auto* localization = engine::ScriptEngine::GetService<engine::LocalizationManager>();
        localization && !localization->IsSourceLocaleSelected())
        locale = localization->SelectedLocale();
    return LoadListByCate(cateId, engine::ScriptEngine::Configuration().contentPath, locale);
}

}  // namespace veyra
