#pragma once
// The audio service: music (BGM), sound effects (SFX) and voices, with the player's volume settings.
//
// Clips are resources under content/audio/ (".wav", ".ogg", ".mp3", or a ".json" stand-in giving
// {"seconds": N}); voices prefer a copy under audio/Localization/<voice locale>/. A clip that cannot
// be loaded is logged and the call completes as if it had played: a missing sound never stops the
// story.
//
// What is heard goes to an AudioOutput (headless by default). Fades and the output advance once a
// frame, in the Update phase, on unscaled time, so music keeps fading while the game is paused.
// A task returned by a play/stop/modify call completes in the coroutine phase of the frame its fade
// ends in (at once for a fade time of 0 or less). Cancelling its token stops the waiting only; the
// fade itself carries on, so the sound never hangs half-faded.
//
// Volumes heard = clip volume × channel volume (× the author's volume for a voice whose author has
// one) × master volume, and 0 while muted. Channel, master and author volumes, mute and the voice
// locale are settings: saved with the settings state, restored on load (defaults when there is no
// record or it is damaged).
//
// The music playing (each track's path, the volume it plays or fades to, and whether it loops) is
// part of the game state: a loaded game plays what its save held and stops the rest. A save from
// before the music was recorded leaves what plays alone.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/media/AudioOutput.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"
#include "platform/script/FrameHook.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/StatefulService.h"

namespace engine {

class World;
class GameObject;

class AudioManager final : public EngineService, public StatefulService {
public:
    // The record saved with the settings.
    struct State {
        float masterVolume = 1;
        float bgmVolume = 1;
        float sfxVolume = 1;
        float voiceVolume = 1;
        bool mute = false;
        std::string voiceLocale;
        std::map<std::string, float> authorVolumes;
    };

    // A null output means the headless one.
    AudioManager(World& world, const EngineConfiguration& config, std::unique_ptr<AudioOutput> output = nullptr);
    ~AudioManager() override;
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    [[nodiscard]] Task<> InitializeServiceAsync(CancellationToken token) override;
    // A new game starts in silence.
    void ResetService() override;
    void DestroyService() override;

    void SaveSettingsState(StateMap& settings) override;
    void LoadSettingsState(const StateMap& settings) override;
    void SaveGameState(StateMap& game) override;
    [[nodiscard]] Task<> LoadGameStateAsync(const StateMap& game) override;

    // --- settings (volumes are clamped to 0–1; NaN reads as 0) ----------------------------------
    [[nodiscard]] float MasterVolume() const { return settings_.masterVolume; }
    void SetMasterVolume(float volume);
    [[nodiscard]] float BgmVolume() const { return settings_.bgmVolume; }
    void SetBgmVolume(float volume);
    [[nodiscard]] float SfxVolume() const { return settings_.sfxVolume; }
    void SetSfxVolume(float volume);
    [[nodiscard]] float VoiceVolume() const { return settings_.voiceVolume; }
    void SetVoiceVolume(float volume);
    [[nodiscard]] bool Mute() const { return settings_.mute; }
    void SetMute(bool mute);
    // −1 when no volume is stored for that author.
    [[nodiscard]] float GetAuthorVolume(const std::string& authorId) const;
    // An empty author id is refused with a warning.
    void SetAuthorVolume(const std::string& authorId, float volume);

    // The voice locales of game.json, in order; the first is the default.
    [[nodiscard]] const std::vector<std::string>& VoiceLocales() const { return voiceLocales_; }
    [[nodiscard]] const std::string& VoiceLocale() const { return settings_.voiceLocale; }
    // False (with a warning) for a locale that is not configured.
    bool SetVoiceLocale(const std::string& locale);

    // --- music ---------------------------------------------------------------------------------
    // Fades the music in from silence to `volume`. Playing a track that already plays fades it to
    // the new volume (and takes back a stop that was fading it out) instead of starting it again.
    [[nodiscard]] Task<> PlayBgmAsync(std::string path, float volume = 1, float fadeTime = 0, bool loop = true,
                                      CancellationToken token = {});
    // An empty path stops every track.
    [[nodiscard]] Task<> StopBgmAsync(std::string path, float fadeTime = 0, CancellationToken token = {});
    [[nodiscard]] Task<> StopAllBgmAsync(float fadeTime = 0, CancellationToken token = {});
    // A track that is not playing is a warning.
    [[nodiscard]] Task<> ModifyBgmAsync(std::string path, float volume, float fadeTime = 0,
                                        CancellationToken token = {});
    // Paths of the music playing and not on its way out, in the order it started.
    [[nodiscard]] std::vector<std::string> PlayedBgm() const;
    [[nodiscard]] bool IsBgmPlaying(const std::string& path) const;
    // Every play request for music counts up this mark. A fade-out that took the mark when it began
    // stops, when it ends, only the music asked for up to then: a track the story starts (or asks
    // for again) while the old music fades keeps playing.
    [[nodiscard]] std::uint64_t BgmRequestMark() const { return bgmRequests_; }
    [[nodiscard]] Task<> StopBgmRequestedUpToAsync(std::uint64_t mark, float fadeTime = 0,
                                                   CancellationToken token = {});

    // --- sound effects -------------------------------------------------------------------------
    // Several copies of one effect may play at once.
    [[nodiscard]] Task<> PlaySfxAsync(std::string path, float volume = 1, float fadeTime = 0, bool loop = false,
                                      CancellationToken token = {});
    // Every copy of that effect.
    [[nodiscard]] Task<> StopSfxAsync(std::string path, float fadeTime = 0, CancellationToken token = {});
    void StopSfx(const std::string& path);
    void StopAllSfx();
    [[nodiscard]] std::vector<std::string> PlayedSfx() const;
    [[nodiscard]] bool IsSfxPlaying(const std::string& path) const;

    // --- voice ---------------------------------------------------------------------------------
    // One voice at a time: a new one cuts the one playing. The task completes once it has started.
    [[nodiscard]] Task<> PlayVoiceAsync(std::string path, float volume = 1, std::string authorId = {},
                                        CancellationToken token = {});
    void StopVoice();
    [[nodiscard]] bool IsVoicePlaying() const;
    // The voice playing, or "".
    [[nodiscard]] std::string PlayedVoice() const;

    [[nodiscard]] AudioOutput& output() { return *output_; }

    // The frame's work: fades, the output, sounds that played out. Called by the service's own
    // per-frame component; public so a test can drive a service it built without initialising.
    void Tick(double seconds);

private:
    struct Track {
        AudioChannel channel = AudioChannel::Bgm;
        std::string path;
        std::string authorId;
        AudioClip clip;
        SoundId sound = 0;
        float volume = 1;  // the clip's own, as faded
        float fadeFrom = 0;
        float fadeTo = 0;
        double fadeElapsed = 0;
        double fadeDuration = 0;
        bool fading = false;
        bool stopAtFadeEnd = false;
        bool loop = false;
        std::uint64_t request = 0;  // the BgmRequestMark of the last play request for it
        std::vector<std::shared_ptr<bool>> waiters;
    };

    [[nodiscard]] std::optional<AudioClip> LoadClip(ResourceLoader& loader, const std::string& path,
                                                    AudioChannel channel);
    Track* StartTrack(AudioChannel channel, const std::string& path, float volume, float fadeTime, bool loop,
                      std::string authorId = {});
    // Starts a fade of the track and returns the flag raised when it ends (already raised when at once).
    std::shared_ptr<bool> FadeTrack(Track& track, float to, float fadeTime, bool stopAtEnd);
    void StopTrackNow(Track& track);
    void RemoveStopped();
    [[nodiscard]] float EffectiveVolume(const Track& track) const;
    void ApplyVolumes();
    [[nodiscard]] static Task<> WaitAll(std::vector<std::shared_ptr<bool>> flags, CancellationToken token);
    void ReadConfiguration(const EngineConfiguration& config);
    void StopEverything();

    World& world_;
    std::unique_ptr<AudioOutput> output_;
    ResourceLoader clips_;
    ResourceLoader voices_;
    std::vector<std::string> voiceLocales_;
    State defaults_;
    State settings_;
    std::uint64_t bgmRequests_ = 0;
    std::vector<std::unique_ptr<Track>> tracks_;  // in start order; boxed so a Track* survives a start
    FrameHook frameHook_;
};

}  // namespace engine
