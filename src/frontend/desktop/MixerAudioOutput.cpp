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
    // A decode still running is waited for, so its chunk is freed; one whose worker threw has
    // nothing to free, and a destructor must not pass the exception on.
    for (auto& [path, pending] : decoding_) {
        try {
            if (Mix_Chunk* chunk = pending.get().value_or(nullptr)) Mix_FreeChunk(chunk);
        } catch (...) {}
    }
    if (g_device != Device::Open) return;
    for (const auto& [id, voice] : voices_)
        if (StillOurs(voice)) Mix_HaltChannel(voice.channel);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
}

namespace {

// A ".json" stand-in has no sound to decode; it only has a length.
bool HasSound(const engine::AudioClip& clip) {
    return clip.bytes && !clip.bytes->empty() && clip.bytes->front() != '{';
}

// A browser build without threads decodes everything at once (it has no worker to hand it to).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kDecodeOffThread = false;
#else
constexpr bool kDecodeOffThread = true;
#endif

// A WAV is copied, not decoded: only compressed music is worth a thread.
bool IsCompressed(const engine::AudioClip& clip) {
    static constexpr std::uint8_t kRiff[] = {'R', 'I', 'F', 'F'};
    return HasSound(clip) && !(clip.bytes->size() >= 4 && std::equal(kRiff, kRiff + 4, clip.bytes->begin()));
}

// Safe off the main thread: it reads the bytes and the device's format, and touches no channel.
engine::Expected<Mix_Chunk*> Decode(const std::vector<std::uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) return engine::Fail(Mix_GetError());
    return chunk;
}

}  // namespace

Mix_Chunk* MixerAudioOutput::ChunkFor(const engine::AudioClip& clip) {
    if (const auto it = chunks_.find(clip.path); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (HasSound(clip) && OpenDevice()) {
        const auto decoded = Decode(*clip.bytes);
        if (!decoded) engine::Log::Warning("Audio: '" + clip.path + "' cannot be decoded: " + decoded.message());
        chunk = decoded.value_or(nullptr);
    }
    chunks_.emplace(clip.path, chunk);
    return chunk;
}

void MixerAudioOutput::DecodeInBackground(const engine::AudioClip& clip) {
    if (chunks_.contains(clip.path) || decoding_.contains(clip.path)) return;
    if (!HasSound(clip) || !OpenDevice()) {
        chunks_.emplace(clip.path, nullptr);
        return;
    }
    // The warning, if any, waits for the main thread: the log is the frame loop's.
    decoding_.emplace(clip.path, std::async(std::launch::async, [bytes = clip.bytes] { return Decode(*bytes); }));
}

void MixerAudioOutput::CollectDecoded() {
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        const auto decoded = it->second.get();
        if (!decoded) engine::Log::Warning("Audio: '" + it->first + "' cannot be decoded: " + decoded.message());
        Mix_Chunk* chunk = decoded.value_or(nullptr);
        chunks_.emplace(it->first, chunk);
        for (auto& [id, voice] : voices_)
            if (voice.waitingFor == it->first) {
                voice.waitingFor.clear();
                if (chunk && book_.IsPlaying(id)) Play(id, voice, chunk);
            }
        it = decoding_.erase(it);
    }
}

void MixerAudioOutput::Play(engine::SoundId id, Voice& voice, Mix_Chunk* chunk) {
    Resume();
    const int playing = Mix_PlayChannel(-1, chunk, voice.loop ? -1 : 0);
    if (playing < 0) {
        engine::Log::Warning("Audio: no free mixer channel for a sound");
        return;
    }
    // A channel taken over from an older sound leaves that sound without a channel.
    for (auto& [other, v] : voices_)
        if (other != id && v.channel == playing) v.channel = -1;
    Mix_Volume(playing, MixerVolume(voice.volume));
    voice.channel = playing;
    voice.chunk = chunk;
}

bool MixerAudioOutput::StillOurs(const Voice& voice) const {
    return g_device == Device::Open && voice.channel >= 0 && Mix_Playing(voice.channel) &&
           Mix_GetChunk(voice.channel) == voice.chunk;
}

engine::SoundId MixerAudioOutput::Start(const engine::AudioClip& clip, engine::AudioChannel channel, float volume,
                                        bool loop) {
    const engine::SoundId id = book_.Start(clip, channel, volume, loop);
    Voice voice;
    voice.volume = volume;
    voice.loop = loop;
    if (kDecodeOffThread && channel == engine::AudioChannel::Bgm && IsCompressed(clip) &&
        !chunks_.contains(clip.path)) {
        DecodeInBackground(clip);
        if (decoding_.contains(clip.path)) {
            voice.waitingFor = clip.path;
            voices_[id] = voice;
            return id;
        }
    }
    if (Mix_Chunk* chunk = ChunkFor(clip)) {
        Play(id, voice, chunk);
        if (voice.channel >= 0) voices_[id] = voice;
    }
    return id;
}

void MixerAudioOutput::SetVolume(engine::SoundId id, float volume) {
    book_.SetVolume(id, volume);
    if (const auto it = voices_.find(id); it != voices_.end()) {
        it->second.volume = volume;
        if (StillOurs(it->second)) Mix_Volume(it->second.channel, MixerVolume(volume));
    }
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
    if (const auto it = voices_.find(id); it != voices_.end())
        return it->second.waitingFor.empty() ? StillOurs(it->second) : book_.IsPlaying(id);
    return book_.IsPlaying(id);
}

void MixerAudioOutput::Update(double seconds) {
    book_.Update(seconds);
    if (!decoding_.empty()) CollectDecoded();
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (followGameTime_ && !book_.IsPlaying(it->first) && StillOurs(it->second))
            Mix_HaltChannel(it->second.channel);
        if (it->second.waitingFor.empty() && !StillOurs(it->second))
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
