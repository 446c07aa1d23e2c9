#pragma once
// The browser build's music is not in index.data: the data keeps a ".json" stand-in for each track
// with its exact length and the file to fetch ({"seconds": 20.5, "sound": "audio/Music/Rain.ogg"},
// written by scripts/web-data.py), so the story times it exactly as natively. This output passes
// everything to the one it wraps; a stand-in that names a sound starts silent, its file is fetched
// from beside the page the first time, and once it is in, the sound takes over the stand-in's place
// (from its start, at the stand-in's current volume) for as long as the game still plays it. A sound
// fetched once stays for the page's life; one that cannot be fetched stays silent, said once.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/AudioOutput.h"

namespace veyra::web {

// The sound a stand-in clip names ("audio/…", inside the content, no "..", no scheme), or nullopt:
// not a stand-in, or none that names a sound the page may fetch.
[[nodiscard]] std::optional<std::string> FetchedSoundOf(const engine::AudioClip& clip);

// Where the fetched sounds are kept, by the name a stand-in gives. The page's fetches fill it; a
// test may too.
class FetchedSounds {
public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
    // Starts fetching content/<sound> unless it was asked for already.
    static void Ask(const std::string& sound);
    // The bytes once in; null while still on the way (or never asked for).
    [[nodiscard]] static Bytes Get(const std::string& sound);
    // True once the fetch has failed.
    [[nodiscard]] static bool Failed(const std::string& sound);
    static void Arrived(const std::string& sound, Bytes bytes);  // null bytes: it failed
};

class FetchedSoundOutput final : public engine::AudioOutput {
public:
    explicit FetchedSoundOutput(std::unique_ptr<engine::AudioOutput> inner);

    [[nodiscard]] engine::SoundId Start(const engine::AudioClip& clip, engine::AudioChannel channel, float volume,
                                        bool loop) override;
    void SetVolume(engine::SoundId id, float volume) override;
    void Stop(engine::SoundId id) override;
    [[nodiscard]] bool IsPlaying(engine::SoundId id) const override;
    void Update(double seconds) override;

private:
    struct Waiting {
        std::string sound;
        engine::AudioClip clip;
        engine::AudioChannel channel;
        float volume;
        bool loop;
    };
    [[nodiscard]] engine::SoundId Inner(engine::SoundId id) const;
    void TakeOver(engine::SoundId id, Waiting& waiting, FetchedSounds::Bytes bytes);

    std::unique_ptr<engine::AudioOutput> inner_;
    std::map<engine::SoundId, Waiting> waiting_;
    // A sound that took over a stand-in plays under a new id of the inner output.
    std::map<engine::SoundId, engine::SoundId> replaced_;
};

}  // namespace veyra::web
