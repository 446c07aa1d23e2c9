/*
 * Reads both locales from their services at the moment of the call; a missing service leaves its
 * field empty, and later language changes do not reach a copy already taken.
 */
#include "story/MovieLanguages.h"

#include "platform/script/ScriptEngine.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/script/localization/LocalizationManager.h"

namespace veyra {

MovieLanguages MovieLanguages::Current() {
    MovieLanguages languages;
    if (auto* audio = engine::ScriptEngine::GetService<engine::AudioManager>()) languages.voice = audio->VoiceLocale();
    if (auto* localization = engine::ScriptEngine::GetService<engine::LocalizationManager>())
        languages.text = localization->SelectedLocale();
    return languages;
}

}  // namespace veyra
