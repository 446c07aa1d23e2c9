#pragma once
// The two languages a movie's subtitles depend on: the voice language (the audio service's voice
// locale) and the text language (the localization service's selected locale).

#include <string>

namespace veyra {

struct MovieLanguages {
    std::string voice;
    std::string text;

    [[nodiscard]] static MovieLanguages Current();
};

}  // namespace veyra
