/*
 * Builds script texts and resolves them for display. Ids made from a source text come from the
 * script parser's hash, and ToString asks the text service anew at each call, so a stored text
 * follows a change of locale.
 */
#include "platform/script/localization/LocalizableText.h"

#include <algorithm>

#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/TextManager.h"
#include "platform/script/scripts/ScriptParser.h"

namespace engine {

LocalizableText LocalizableText::FromScript(std::string scriptName, std::string sourceText) {
    // The id must be made before the return statement moves both strings away.
    std::string id = MakeTextId(scriptName, sourceText);
    return {std::move(scriptName), std::move(id), std::move(sourceText)};
}

LocalizableText LocalizableText::FromId(std::string scriptName, std::string textId) {
    return {std::move(scriptName), std::move(textId), {}};
}

std::string LocalizableText::MakeTextId(std::string_view scriptName, std::string_view sourceText) {
    // One definition for the parser and for us: a second copy of the hash would drift one day.
    return ScriptParser::TextId(scriptName, sourceText);
}

bool LocalizableText::IsTextId(std::string_view text) {
    // The length is tested first, so front() is not called on an empty string. "~c65b3e09" passes,
    // "~C65B3E09" does not.
    return text.size() == 9 && text.front() == '~' && std::all_of(text.begin() + 1, text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string LocalizableText::ToString() const {
    if (auto* texts = ScriptEngine::GetService<TextManager>()) return texts->GetScriptText(*this);
    return sourceText;
}

}  // namespace engine
