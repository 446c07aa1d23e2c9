/*
 * Chooses subtitles for a movie whose name already fixes the concert version, so the played name
 * is left as written.
 */
#include "story/GalleryMovie.h"

#include "story/MovieLanguages.h"
#include "story/StoryPanels.h"
#include "story/SubtitleUI.h"

namespace veyra {

void GalleryMovie::OpenSubtitle(float fadeDuration) {
    const MovieLanguages languages = MovieLanguages::Current();
    SubtitleUI& subtitles = RequirePanel<SubtitleUI>();
    subtitles.SetBackdrop(false);
    const std::string& name = playedName();
    if (name == "VocalConcert_CN" || name == "VocalConcert_JA") {
        const std::string song = name == "VocalConcert_CN" ? "zh-CN" : "ja";
        subtitles.ChangeVisibilityAsync(true, fadeDuration).Forget();
        // Only the roll depends on the languages: VocalConcert_JA with text "ja" still opens the
        // panel but starts no concert subtitles.
        if (song != languages.text) subtitles.PlayVocalConcert();
    } else if (name == "ED") {
        subtitles.ChangeVisibilityAsync(true, fadeDuration).Forget();
        subtitles.PlayED();
    }
}

}  // namespace veyra
