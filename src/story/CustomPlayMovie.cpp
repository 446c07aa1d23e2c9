#include "story/CustomPlayMovie.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/ResourceLoader.h"
#include "story/MovieLanguages.h"
#include "story/StoryPanels.h"
#include "story/SubtitleUI.h"

namespace veyra {

namespace {

bool IsConcert(const std::string& name) {
    return name == "VocalConcert" || name == "VocalConcert_CN" || name == "VocalConcert_JA" ||
           name == "VocalConcert_ES";
}

// The language a concert version is sung in; "" for a name that is no version.
std::string SongLanguage(const std::string& name) {
    if (name == "VocalConcert_CN") return "zh-CN";
    if (name == "VocalConcert_JA") return "ja";
    if (name == "VocalConcert_ES") return "es";
    return {};
}

bool MovieExists(const std::string& name) {
    const engine::World* world = engine::World::Current();
    if (!world) return false;
    return engine::ResourceLoader(const_cast<engine::World*>(world)->application().contentPath(), "movies",
                                  MovieCommand::MovieExtensions())
        .Exists(name);
}

}  // namespace

std::string CustomPlayMovie::ConcertFallback(const std::string& textLanguage) {
    return textLanguage == "ja" ? "VocalConcert_JA" : "VocalConcert_CN";
}

// The voice language is read only in OpenSubtitle, so both sung versions are listed for a concert
// name.
std::vector<std::string> CustomPlayMovie::PlayableNames() const {
    if (IsConcert(*MovieName)) return {"VocalConcert_CN", "VocalConcert_JA"};
    return {*MovieName};
}

void CustomPlayMovie::OpenSubtitle(float fadeDuration) {
    const MovieLanguages languages = MovieLanguages::Current();
    SubtitleUI& subtitles = RequirePanel<SubtitleUI>();
    subtitles.SetBackdrop(false);
    const std::string& name = playedName();
    if (IsConcert(name)) {
        if (languages.voice == "zh-CN")
            SetPlayedName("VocalConcert_CN");
        else if (languages.voice == "ja")
            SetPlayedName("VocalConcert_JA");
        // A voice language without a version of its own (English, Spanish) hears one that exists
        // rather than a blank screen.
        if (!MovieExists(playedName())) {
            const std::string fallback = ConcertFallback(languages.text);
            engine::Log::Info("Movie: no '" + playedName() + "' for the voice language '" + languages.voice +
                              "'; playing '" + fallback + "'");
            SetPlayedName(fallback);
        }
        // Subtitles follow the language sung, which is the voice language whenever it has a version.
        if (SongLanguage(playedName()) != languages.text) {
            subtitles.ChangeVisibilityAsync(true, fadeDuration).Forget();
            subtitles.PlayVocalConcert();
        }
    } else if (name == "ED") {
        subtitles.ChangeVisibilityAsync(true, fadeDuration).Forget();
        subtitles.PlayED();
    }
}

}  // namespace veyra
