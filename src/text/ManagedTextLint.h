#pragma once
// The lint of the interface's words: every text a scene shows a player must come from a managed
// text, so that it follows the chosen language, and every managed text must exist in each
// language the content has texts for.
//
// A scene's Text with a letter in it (any script: "Continue", "日本語") needs a ManagedTextProvider
// on its object, or one elsewhere in the file whose `target` is that object. Texts without a letter
// ("<", "1 / 1", "0%") are the same in every language; a label the game fills at run time stays
// empty in the scene. The provider's record must be in content/text/<locale>/<category>.txt for the
// source locale and for every other locale folder under content/text/, and every record of a
// source category file must be translated in each of those folders.
//
// One problem a diagnostic, with the file and where in it (the JSON pointer of the text in a scene,
// the key in a text file).

#include <string>
#include <vector>

#include "platform/scene/SceneDiagnostic.h"

namespace veyra {

[[nodiscard]] std::vector<engine::SceneDiagnostic> LintManagedTexts(const std::string& contentPath);

// Whether a label's text reads differently by language: it holds a letter of some script. Bytes
// beyond ASCII count as letters, which is right for every script the game shows.
[[nodiscard]] bool NeedsManagedText(const std::string& text);

}  // namespace veyra
