#pragma once
// "galleryMovie": a movie played from the movie gallery, which names the concert's version itself.
// "VocalConcert_CN" / "_JA" show the subtitle panel and run the concert subtitles unless the song's
// language is the text language; "ED" gets the ending's subtitles. The movie and its subtitles are
// drawn in front of the gallery (in the modal layer) until the movie ends or is cancelled.
//
//   @galleryMovie VocalConcert_JA

#include "story/MovieCommand.h"

namespace veyra {

class GalleryMovie final : public MovieCommand {
protected:
    void OpenSubtitle(float fadeDuration) override;
    [[nodiscard]] bool OverModalPanels() const override { return true; }
};

}  // namespace veyra
