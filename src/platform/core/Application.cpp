/*
 * Turns language and platform values into fixed text and turns text from outside back into those
 * values. Each name function returns a view of a string literal, so its result stays valid for the
 * whole run. The parsers first pass their input through Lower, then compare it with the same names
 * the name functions return, so a name written out can be read back. Text that matches nothing
 * gives an empty optional, leaving the fallback to the caller.
 */
#include "platform/core/Application.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

// The array size must follow the rows: one row too many does not compile, while one too few leaves
// an {Unknown, ""} entry that an empty name would match.
constexpr std::array<std::pair<SystemLanguage, std::string_view>, 44> kLanguageNames{{
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::Afrikaans, "Afrikaans"},
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Basque, "Basque"},
    {SystemLanguage::Belarusian, "Belarusian"},
    {SystemLanguage::Bulgarian, "Bulgarian"},
    {SystemLanguage::Catalan, "Catalan"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Estonian, "Estonian"},
    {SystemLanguage::Faroese, "Faroese"},
    {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},
    {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Icelandic, "Icelandic"},
    {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Latvian, "Latvian"},
    {SystemLanguage::Lithuanian, "Lithuanian"},
    {SystemLanguage::Norwegian, "Norwegian"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::SerboCroatian, "SerboCroatian"},
    {SystemLanguage::Slovak, "Slovak"},
    {SystemLanguage::Slovenian, "Slovenian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::Hindi, "Hindi"},
}};

// Locale tags by their language subtag; Chinese is decided by its script or region first.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 20> kTagLanguages{{
    {"en", SystemLanguage::English},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
    {"es", SystemLanguage::Spanish},    {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese}, {"zh", SystemLanguage::Chinese},    {"ar", SystemLanguage::Arabic},
    {"nl", SystemLanguage::Dutch},      {"pl", SystemLanguage::Polish},     {"th", SystemLanguage::Thai},
    {"sv", SystemLanguage::Swedish},    {"hi", SystemLanguage::Hindi},
}};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters, since std::tolower is undefined for negative values,
    // which bytes above 127 become where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Lets "pt_BR" and "pt-BR" take the same path through the parsers.
    std::replace(out.begin(), out.end(), '_', '-');
    return out;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& [value, name] : kLanguageNames)
        if (value == language) return name;
    // A value without a row reads the same as Unknown itself.
    return "Unknown";
}

// Tries full names first, then Chinese tags, then the primary subtag. "Unknown" is itself a name,
// so it yields SystemLanguage::Unknown rather than an empty optional.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    const std::string lower = Lower(name);
    for (const auto& [value, text] : kLanguageNames)
        if (Lower(text) == lower) return value;
    if (lower.starts_with("zh-")) {
        const std::string rest = lower.substr(3);
        // Script is matched as a prefix and region as the whole remainder: "zh_Hans_HK" becomes
        // "hans-hk" and is Simplified despite its region, while "zh-HK" leaves "hk" and is
        // Traditional.
        if (rest.starts_with("hans") || rest == "cn" || rest == "sg") return SystemLanguage::ChineseSimplified;
        if (rest.starts_with("hant") || rest == "tw" || rest == "hk" || rest == "mo")
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::Chinese;
    }
    // Without a dash, find gives npos and the whole text is kept, so "zh" reaches the table as it
    // is; "en-US" is cut to "en".
    const std::string primary = lower.substr(0, lower.find('-'));
    for (const auto& [tag, value] : kTagLanguages)
        if (tag == primary) return value;
    return std::nullopt;
}

std::string_view RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android: return "android";
        case RuntimePlatform::IPhonePlayer: return "ios";
        case RuntimePlatform::Editor: return "editor";
        case RuntimePlatform::Desktop: return "desktop";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "android";
}

std::optional<RuntimePlatform> RuntimePlatformFromName(std::string_view name) {
    const std::string lower = Lower(name);
    // Only the input is lowercased here, so the names in RuntimePlatformName must stay lowercase
    // and free of underscores. A new platform must join this list too, or its name will not parse.
    for (auto p :
         {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::Editor, RuntimePlatform::Desktop})
        if (RuntimePlatformName(p) == lower) return p;
    return std::nullopt;
}

}  // namespace engine
