#pragma once
// Where sound goes. The audio service decides what plays, how loud and for how long; an output only
// makes it heard. The headless one logs and lists what would be heard; a desktop one may mix it.
// Every call comes from the main thread: Start/SetVolume/Stop whenever the service changes
// something, Update once a frame (from the audio service's per-frame work) with the frame's
// unscaled length, so playback keeps going while the game is paused.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Expected.h"

namespace engine {

enum class AudioChannel : std::uint8_t { Bgm, Sfx, Voice };

[[nodiscard]] std::string_view AudioChannelName(AudioChannel channel);

// A loaded clip: its resource path, its bytes and, when the format tells, its length.
struct AudioClip {
    std::string path;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::optional<double> seconds;
};

// The longest a clip may say it lasts. Longer is a damaged file: a sound waited for would hold the
// story for that long.
inline constexpr double kMaxClipSeconds = 2 * 60 * 60;

// Reads the length of a clip: a RIFF/WAVE file from the samples it holds, an Ogg Vorbis file from
// its pages, a ".json" stand-in ({"seconds": 2.5}) from its member. No length (nullopt) when the
// format does not say (an .mp3, another codec in Ogg); a failure, with why ("its header says 0
// channels"), when the file is damaged.
[[nodiscard]] Expected<std::optional<double>> ReadClipLength(std::string_view extension,
                                                             const std::vector<std::uint8_t>& bytes);

using SoundId = std::uint64_t;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Starts the clip at once at `volume` (0–1, already multiplied by every setting that applies).
    // Never 0: ids name one start each and are not reused.
    [[nodiscard]] virtual SoundId Start(const AudioClip& clip, AudioChannel channel, float volume, bool loop) = 0;
    virtual void SetVolume(SoundId id, float volume) = 0;
    // Unknown or already ended ids are ignored.
    virtual void Stop(SoundId id) = 0;
    // False once a one-shot has played to its end, or after Stop.
    [[nodiscard]] virtual bool IsPlaying(SoundId id) const = 0;
    virtual void Update(double seconds) = 0;

protected:
    AudioOutput() = default;
};

}  // namespace engine
