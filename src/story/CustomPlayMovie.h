#pragma once
// "customPlayMovie": a story movie. The concert ("VocalConcert", "VocalConcert_CN", "_JA", "_ES")
// plays in the voice language's version ("zh-CN" → VocalConcert_CN, "ja" → VocalConcert_JA, any
// other keeps the name written), with concert subtitles when the text language differs from the
// voice language; "ED" always gets the ending's subtitles.
//
//   @customPlayMovie VocalConcert time:0.5

#include "story/MovieCommand.h"

namespace veyra {

class CustomPlayMovie final : public MovieCommand {
protected:
    // The concert plays in one of its language versions.
    [[nodiscard]] std::vector<std::string> PlayableNames() const override;
    void OpenSubtitle(float fadeDuration) override;
};

}  // namespace veyra
