#include "frontend/desktop/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace veyra::desktop {

namespace {

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Samples per device buffer: 43 ms at 48 kHz, short enough for a tap's sound to follow the tap and
// long enough that the mixer's thread wakes only 23 times a second while music plays.
constexpr int kDeviceFrames = 2048;

enum class Device { Closed, Open, Failed };
Device g_device = Device::Closed;
// The mixer opens its device by SDL's newer call, so the legacy SDL_PauseAudio (device 1) does not
// reach it: pausing needs the id, which the mixer does not tell.
SDL_AudioDeviceID g_deviceId = 0;
bool g_paused = false;

SDL_AudioDeviceID FindMixerDevice() {
    // Ids count up from 2 for devices opened this way; the mixer's is the only one this program opens.
    for (SDL_AudioDeviceID id = 2; id < 64; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    return 0;
}

}  // namespace

bool MixerAudioOutput::OpenDevice() {
    if (g_device == Device::Closed) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(48000, MIX_DEFAULT_FORMAT, 2, kDeviceFrames) == 0) {
            Mix_AllocateChannels(32);
            Mix_ReserveChannels(kMovieChannel + 1);  // clips never take the movie's channel
            g_device = Device::Open;
            g_deviceId = FindMixerDevice();
            g_paused = false;
        } else {
            engine::Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); the game plays silent");
            g_device = Device::Failed;
        }
    }
    return g_device == Device::Open;
}

bool MixerAudioOutput::DeviceOpen() { return g_device == Device::Open; }

void MixerAudioOutput::CloseDevice() {
    if (g_device == Device::Open) Mix_CloseAudio();
    g_device = Device::Closed;
    g_deviceId = 0;
    g_paused = false;
}

void MixerAudioOutput::Resume() {
    if (g_device == Device::Open && g_paused) {
        if (g_deviceId) SDL_PauseAudioDevice(g_deviceId, 0);
        g_paused = false;
    }
}

void MixerAudioOutput::PauseWhenSilent() {
    if (g_device == Device::Open && !g_paused && Mix_Playing(-1) == 0 && g_deviceId) {
        SDL_PauseAudioDevice(g_deviceId, 1);
        g_paused = true;
    }
}

bool MixerAudioOutput::DevicePaused() {
    return g_device == Device::Open && g_deviceId && SDL_GetAudioDeviceStatus(g_deviceId) == SDL_AUDIO_PAUSED;
}

MixerAudioOutput::MixerAudioOutput(bool followGameTime) : followGameTime_(followGameTime) {}

MixerAudioOutput::~MixerAudioOutput() {
    if (g_device != Device::Open) return;
    for (const auto& [id, voice] : voices_)
        if (StillOurs(voice)) Mix_HaltChannel(voice.channel);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
}

Mix_Chunk* MixerAudioOutput::ChunkFor(const engine::AudioClip& clip) {
    if (const auto it = chunks_.find(clip.path); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    // A ".json" stand-in has no sound to decode; it only has a length.
    const bool standIn = clip.bytes && !clip.bytes->empty() && clip.bytes->front() == '{';
    if (clip.bytes && !clip.bytes->empty() && !standIn && OpenDevice()) {
        SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes->data(), static_cast<int>(clip.bytes->size()));
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) engine::Log::Warning("Audio: '" + clip.path + "' cannot be decoded: " + Mix_GetError());
    }
    chunks_.emplace(clip.path, chunk);
    return chunk;
}

bool MixerAudioOutput::StillOurs(const Voice& voice) const {
    return g_device == Device::Open && voice.channel >= 0 && Mix_Playing(voice.channel) && Mix_GetChunk(voice.channel) == voice.chunk;
}

engine::SoundId MixerAudioOutput::Start(const engine::AudioClip& clip, engine::AudioChannel channel, float volume, bool loop) {
    const engine::SoundId id = book_.Start(clip, channel, volume, loop);
    if (Mix_Chunk* chunk = ChunkFor(clip)) {
        Resume();
        const int playing = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (playing >= 0) {
            // A channel taken over from an older sound leaves that sound without a channel.
            for (auto& [other, voice] : voices_)
                if (voice.channel == playing) voice.channel = -1;
            Mix_Volume(playing, MixerVolume(volume));
            voices_[id] = {playing, chunk};
        } else {
            engine::Log::Warning("Audio: no free mixer channel for '" + clip.path + "'");
        }
    }
    return id;
}

void MixerAudioOutput::SetVolume(engine::SoundId id, float volume) {
    book_.SetVolume(id, volume);
    if (const auto it = voices_.find(id); it != voices_.end() && StillOurs(it->second))
        Mix_Volume(it->second.channel, MixerVolume(volume));
}

void MixerAudioOutput::Stop(engine::SoundId id) {
    book_.Stop(id);
    if (const auto it = voices_.find(id); it != voices_.end()) {
        if (StillOurs(it->second)) Mix_HaltChannel(it->second.channel);
        voices_.erase(it);
    }
}

bool MixerAudioOutput::IsPlaying(engine::SoundId id) const {
    if (followGameTime_) return book_.IsPlaying(id);
    if (const auto it = voices_.find(id); it != voices_.end()) return StillOurs(it->second);
    return book_.IsPlaying(id);
}

void MixerAudioOutput::Update(double seconds) {
    book_.Update(seconds);
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (followGameTime_ && !book_.IsPlaying(it->first) && StillOurs(it->second)) Mix_HaltChannel(it->second.channel);
        if (!StillOurs(it->second))
            it = voices_.erase(it);
        else
            ++it;
    }
    // Silence costs nothing: with no channel playing the device stops waking the mixer's thread.
    if (voices_.empty()) PauseWhenSilent();
}

int MixerAudioOutput::MixerChannelOf(engine::SoundId id) const {
    const auto it = voices_.find(id);
    return it != voices_.end() && StillOurs(it->second) ? it->second.channel : -1;
}

int MixerAudioOutput::MixerVolumeOf(engine::SoundId id) const {
    if (g_device != Device::Open) return -1;
    const int channel = MixerChannelOf(id);
    return channel >= 0 ? Mix_Volume(channel, -1) : -1;
}

}  // namespace veyra::desktop
