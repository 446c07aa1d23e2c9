#pragma once
// A text of a story script that translators can replace: a printed line, a choice's summary, any
// command parameter typed as localizable text. It carries the script it belongs to, the line's
// stable text id and the text as the script wrote it, so it can be shown in the selected locale
// long after the line played (the backlog shows choices that way).
//
// Translations live in "content/text/<locale>/Scripts/<ScriptName>.txt", one "id: text" a line
// (see ManagedTextDocument.h). The id is "~" and 8 lower-case hex digits: the 32-bit FNV-1a hash of
// the script name, a line feed and the source text, so the script parser, the translation files
// and this class agree without a shared table. A line given an explicit id in the script keeps it
// when its wording changes.

#include <string>
#include <string_view>

namespace engine {

struct LocalizableText {
    std::string scriptName;
    std::string textId;
    std::string sourceText;  // may be empty when only the id is known

    // A text of `scriptName` whose id is derived from `sourceText`.
    [[nodiscard]] static LocalizableText FromScript(std::string scriptName, std::string sourceText);
    // A text known by its id alone; it shows the translation, or the source locale's document.
    [[nodiscard]] static LocalizableText FromId(std::string scriptName, std::string textId);

    // "~" + 8 lower-case hex digits; identical to the id the script parser gives a printed line.
    [[nodiscard]] static std::string MakeTextId(std::string_view scriptName, std::string_view sourceText);
    [[nodiscard]] static bool IsTextId(std::string_view text);

    // The text in the selected locale through the text service; the source text when there is no
    // text service or no translation.
    [[nodiscard]] std::string ToString() const;

    [[nodiscard]] bool empty() const { return textId.empty() && sourceText.empty(); }
    friend bool operator==(const LocalizableText&, const LocalizableText&) = default;
};

}  // namespace engine
