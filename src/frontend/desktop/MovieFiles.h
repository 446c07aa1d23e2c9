#pragma once
// What the window's movie decoders share, whichever decodes the pictures (libav natively, the
// browser's own decoder in the browser build): where a movie's video file is, and how loud its
// sound is heard.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/media/MovieBackEnd.h"

namespace veyra::desktop {

// The movie's video file: the one the movie player named, else <name><extension> inside the
// content's movies folder, for the first of `extensions` that is a file there; empty when none.
// Whatever the name says, a file found this way lies inside the movies folder.
[[nodiscard]] std::filesystem::path FindMovieVideo(const std::string& contentPath,
                                                   const engine::MovieDescription& movie,
                                                   std::initializer_list<const char*> extensions);

// `volume` when given, else the rule a movie's sound is heard by: the player's master and music
// volumes. The service's mute is not applied: it is what quiets the gallery's music while a movie
// is replayed over it, and the movie is what the player then wants to hear.
[[nodiscard]] std::function<float()> MovieVolume(std::function<float()> volume);

}  // namespace veyra::desktop
