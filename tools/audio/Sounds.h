#pragma once
// Every clip the demo ships, by resource path under content/audio/ (no extension), and the movies'
// sound tracks.

#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace audio {

enum class Format { OggVorbis, Wave };

struct Sound {
    std::string path;  // "Music/Title"
    Format format;     // music loops are Ogg Vorbis; effects are WAV, whose length the game reads headless
    int rate;
    double seconds;  // the loop's or the effect's exact length
    std::function<void(Buffer&)> render;
};

[[nodiscard]] std::vector<Sound> AllSounds();

// The sound track of one of the demo's movies ("ED", "FakeED", "VocalConcert_CN",
// "VocalConcert_JA"), `seconds` long; an empty buffer for another name.
[[nodiscard]] Buffer MovieTrack(const std::string& name, double seconds);

}  // namespace audio
