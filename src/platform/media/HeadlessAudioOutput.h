#pragma once
// An audio output without a sound device: it logs what would be heard (one Info line when a sound
// starts, one when it is stopped, a Debug line when a one-shot plays out) and keeps the list of what
// is playing, so tests and the terminal front end can see it.
//
// A one-shot ends once its length has played (Update). A clip whose format gives no length plays
// for no time at all: it ends on the first Update, so nothing waits forever on a clip it cannot
// measure. Looped clips play until stopped.

#include <vector>

#include "platform/media/AudioOutput.h"

namespace engine {

struct PlayingSound {
    SoundId id = 0;
    AudioChannel channel = AudioChannel::Bgm;
    std::string path;
    float volume = 0;
    bool loop = false;
    double position = 0;  // seconds played, wrapped for loops
    std::optional<double> length;
};

class HeadlessAudioOutput final : public AudioOutput {
public:
    HeadlessAudioOutput() = default;

    [[nodiscard]] SoundId Start(const AudioClip& clip, AudioChannel channel, float volume, bool loop) override;
    void SetVolume(SoundId id, float volume) override;
    void Stop(SoundId id) override;
    [[nodiscard]] bool IsPlaying(SoundId id) const override;
    void Update(double seconds) override;

    // In the order they started.
    [[nodiscard]] const std::vector<PlayingSound>& playing() const { return playing_; }
    // The first playing sound of that clip on that channel, or nullptr.
    [[nodiscard]] const PlayingSound* Find(AudioChannel channel, std::string_view path) const;

private:
    std::vector<PlayingSound> playing_;
    SoundId nextId_ = 1;
};

}  // namespace engine
