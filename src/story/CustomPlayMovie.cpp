/*
 * Fills in what MovieCommand leaves open for a story movie: the names to hold at preload, and the
 * subtitles and final name, settled just before playback.
 */
#include "story/CustomPlayMovie.h"

#include "story/MovieLanguages.h"
#include "story/StoryPanels.h"
#include "story/SubtitleUI.h"

namespace veyra {

namespace {

bool IsConcert(const std::string& name) {
    return name == "VocalConcert" || name == "VocalConcert_CN" || name == "VocalConcert_JA" || name == "VocalConcert_ES";
}

}  // namespace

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
        if (languages.voice == "zh-CN") SetPlayedName("VocalConcert_CN");
        else if (languages.voice == "ja") SetPlayedName("VocalConcert_JA");
        // With voice "ja" and text "zh-CN", VocalConcert_JA plays with subtitles; with "ja" for
        // both, the panel stays closed.
        if (languages.voice != languages.text) {
            subtitles.ChangeVisibilityAsync(true, fadeDuration).Forget();
            subtitles.PlayVocalConcert();
        }
    } else if (name == "ED") {
        subtitles.ChangeVisibilityAsync(true, fadeDuration).Forget();
        subtitles.PlayED();
    }
}

}  // namespace veyra
