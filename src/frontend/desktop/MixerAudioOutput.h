#pragma once
// Sound through SDL2_mixer. The audio service decides what plays and how loud (volumes, fades,
// mute, the voice locale); this output makes it heard. Every call is also handed to a headless
// output, which keeps the log lines and the lengths of stand-in clips exactly as a headless run
// has them; a clip the mixer can decode (WAV, Ogg Vorbis, MP3, FLAC) is heard on a mixer channel
// and counts as playing for as long as the mixer plays it — except in a scripted run, whose frames
// outrun the mixer's real time: there a clip plays for its length in game time, as headless, and
// the mixer's channel is stopped when that has passed, so the log is the same line for line.
// Music is decoded on a worker thread (a minute of Ogg Vorbis, MP3 or FLAC is tens of milliseconds
// of work that would hold up the frame that starts it, the title's first among them) and is heard
// from the first frame after it is ready; sound effects and voices are decoded at once, so they
// follow what started them.

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Expected.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/HeadlessAudioOutput.h"

struct Mix_Chunk;

namespace veyra::desktop {

class MixerAudioOutput final : public engine::AudioOutput {
public:
    // Needs SDL's audio subsystem; the device opens with the first clip that has sound.
    // `followGameTime`: a scripted run (see above).
    explicit MixerAudioOutput(bool followGameTime = false);
    ~MixerAudioOutput() override;

    [[nodiscard]] engine::SoundId Start(const engine::AudioClip& clip, engine::AudioChannel channel, float volume,
                                        bool loop) override;
    void SetVolume(engine::SoundId id, float volume) override;
    void Stop(engine::SoundId id) override;
    [[nodiscard]] bool IsPlaying(engine::SoundId id) const override;
    void Update(double seconds) override;

    // The mixer channel a sound plays on, or -1 (a stand-in clip, or it ended).
    [[nodiscard]] int MixerChannelOf(engine::SoundId id) const;
    // 0–128, the mixer's volume of the sound's channel; -1 when it has none.
    [[nodiscard]] int MixerVolumeOf(engine::SoundId id) const;

    // Opens the sound device once (later calls say whether it is open). Without a device the game
    // plays silent, with one warning.
    static bool OpenDevice();
    // Closes it, if it is open (the window session's end).
    static void CloseDevice();
    [[nodiscard]] static bool DeviceOpen();
    // With nothing playing on any channel the device is paused, so the mixer's thread sleeps; a
    // start wakes it again.
    static void Resume();
    static void PauseWhenSilent();
    [[nodiscard]] static bool DevicePaused();

    // The channel a movie's sound track plays on; clips never take it.
    static constexpr int kMovieChannel = 0;

private:
    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        // Set while the clip is still being decoded: the voice starts once it is.
        std::string waitingFor;
        float volume = 1;
        bool loop = false;
    };
    bool followGameTime_ = false;
    [[nodiscard]] Mix_Chunk* ChunkFor(const engine::AudioClip& clip);
    void DecodeInBackground(const engine::AudioClip& clip);
    void CollectDecoded();
    void Play(engine::SoundId id, Voice& voice, Mix_Chunk* chunk);
    [[nodiscard]] bool StillOurs(const Voice& voice) const;

    engine::HeadlessAudioOutput book_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // decoded clips by path, nullptr: cannot decode
    std::unordered_map<std::string, std::future<engine::Expected<Mix_Chunk*>>> decoding_;  // by path
    std::unordered_map<engine::SoundId, Voice> voices_;
};

}  // namespace veyra::desktop
