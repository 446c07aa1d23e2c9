#pragma once
// "customPlayMovie": a story movie. The concert ("VocalConcert", "VocalConcert_CN", "_JA", "_ES")
// plays in the voice language's version ("zh-CN" → VocalConcert_CN, "ja" → VocalConcert_JA, any
// other keeps the name written). When that name has no movie (the bare "VocalConcert" for English
// voices, "VocalConcert_ES" while no Spanish version ships) it falls back to the version in the text
// language, or the Chinese one, and logs so. Concert subtitles show when the language sung differs
// from the text language; "ED" always gets the ending's subtitles. So every voice language plays a
// concert as long as the Chinese and Japanese versions exist, which the linter checks.
//
//   @customPlayMovie VocalConcert time:0.5

#include "story/MovieCommand.h"

namespace veyra {

class CustomPlayMovie final : public MovieCommand {
public:
    // The version a voice language without one of its own plays.
    [[nodiscard]] static std::string ConcertFallback(const std::string& textLanguage);

protected:
    // The concert plays in one of its language versions.
    [[nodiscard]] std::vector<std::string> PlayableNames() const override;
    void OpenSubtitle(float fadeDuration) override;
};

}  // namespace veyra
