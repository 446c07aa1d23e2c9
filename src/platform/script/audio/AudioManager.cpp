/*
 * Plays music, sound effects and voices through one AudioOutput and keeps the player's volume
 * settings. A play call loads and checks a clip, starts it as a Track in tracks_ and hands any
 * fade to FadeTrack; Tick then moves the fades along each frame and raises the shared flags on
 * which the play, stop and modify tasks wait. A track whose sound is 0 is finished: StopTrackNow
 * only marks it so, and RemoveStopped erases it once no loop over tracks_ is running. The settings
 * never alter a track's own volume; EffectiveVolume combines the two whenever the output is told a
 * level. Ticks come only from the frame hook that InitializeServiceAsync starts, unless Tick is
 * called directly.
 */
#include "platform/script/audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/async/FrameWait.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/media/HeadlessAudioOutput.h"
#include "platform/media/MediaBackEnds.h"

namespace engine {

namespace {

const std::vector<std::string> kClipExtensions{".wav", ".ogg", ".mp3", ".json"};

// std::clamp hands a NaN back unchanged, because every comparison with it is false, so NaN needs
// its own test. 1.5 becomes 1 and -0.2 becomes 0.
float ClampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

AudioManager::AudioManager(World& world, const EngineConfiguration& config, std::unique_ptr<AudioOutput> output)
    : world_(world),
      output_(output ? std::move(output) : MediaBackEnds::MakeAudioOutput()),
      clips_(config.contentPath, "audio", kClipExtensions),
      voices_(config.contentPath, "audio", kClipExtensions) {
    // The configuration fills defaults_, so it has to be read before the copy into settings_. The
    // voice loader holds its own locale and must be told of it separately.
    ReadConfiguration(config);
    settings_ = defaults_;
    voices_.SetLocale(settings_.voiceLocale);
}

// The hook's callback captures this, so it has to end before the members it uses are destroyed.
AudioManager::~AudioManager() { frameHook_.Stop(); }

void AudioManager::ReadConfiguration(const EngineConfiguration& config) {
    // A missing section is no error and leaves the built-in defaults; only one of the wrong type
    // is reported.
    if (const auto it = config.json.find("audio"); it != config.json.end() && !it->is_object()) {
        Log::Error("game.json: /audio must be an object; the audio service uses its defaults");
        return;
    }
    const auto& section = config.Section("audio");
    if (const auto it = section.find("voiceLocales"); it != section.end()) {
        if (!it->is_array()) {
            Log::Error("game.json: /audio/voiceLocales must be an array of strings");
        } else {
            // The index goes into the message, so a bad third entry is reported as
            // /audio/voiceLocales/2. Bad and repeated entries are dropped one by one and the rest
            // keep their order, which decides the default.
            for (std::size_t i = 0; i < it->size(); ++i) {
                const auto& entry = (*it)[i];
                const std::string where = "game.json: /audio/voiceLocales/" + std::to_string(i);
                if (!entry.is_string() || entry.get<std::string>().empty()) {
                    Log::Error(where + " must be a non-empty string");
                    continue;
                }
                const auto locale = entry.get<std::string>();
                if (std::find(voiceLocales_.begin(), voiceLocales_.end(), locale) != voiceLocales_.end()) {
                    Log::Warning(where + " repeats '" + locale + "'");
                    continue;
                }
                voiceLocales_.push_back(locale);
            }
        }
    }
    // With no usable locale in the list the default stays as State sets it, and SetVoiceLocale
    // refuses every locale.
    if (!voiceLocales_.empty()) defaults_.voiceLocale = voiceLocales_.front();
    // Pairs each key with the State field it fills, so one loop checks and clamps all four. A
    // value of the wrong type is logged and its field keeps the default.
    const std::pair<const char*, float State::*> volumes[] = {
        {"masterVolume", &State::masterVolume},
        {"bgmVolume", &State::bgmVolume},
        {"sfxVolume", &State::sfxVolume},
        {"voiceVolume", &State::voiceVolume},
    };
    for (const auto& [key, member] : volumes) {
        const auto it = section.find(key);
        if (it == section.end()) continue;
        if (!it->is_number()) {
            Log::Error(std::string("game.json: /audio/") + key + " must be a number from 0 to 1");
            continue;
        }
        defaults_.*member = ClampVolume(it->get<float>());
    }
}

// Until this has run nothing calls Tick, so a fade with a positive time would not advance and its
// waiters would not be released.
Task<> AudioManager::InitializeServiceAsync(CancellationToken token) {
    (void)token;
    frameHook_.Start(world_, "AudioManager", [this] { Tick(world_.time().unscaledDeltaTime()); });
    co_return;
}

void AudioManager::StopEverything() {
    for (auto& track : tracks_) StopTrackNow(*track);
    RemoveStopped();
}

// Only the sounds go. The player's settings, the request mark and the frame hook carry on into the
// new game.
void AudioManager::ResetService() { StopEverything(); }

void AudioManager::DestroyService() {
    StopEverything();
    frameHook_.Stop();
}

// --- settings ----------------------------------------------------------------------------------

void AudioManager::SetMasterVolume(float volume) {
    settings_.masterVolume = ClampVolume(volume);
    ApplyVolumes();
}
void AudioManager::SetBgmVolume(float volume) {
    settings_.bgmVolume = ClampVolume(volume);
    ApplyVolumes();
}
void AudioManager::SetSfxVolume(float volume) {
    settings_.sfxVolume = ClampVolume(volume);
    ApplyVolumes();
}
void AudioManager::SetVoiceVolume(float volume) {
    settings_.voiceVolume = ClampVolume(volume);
    ApplyVolumes();
}
void AudioManager::SetMute(bool mute) {
    settings_.mute = mute;
    ApplyVolumes();
}

// -1 lies outside the stored range of 0 to 1, so an author turned down to 0 stays distinct from
// one without an entry. EffectiveVolume relies on this.
float AudioManager::GetAuthorVolume(const std::string& authorId) const {
    const auto it = settings_.authorVolumes.find(authorId);
    return it == settings_.authorVolumes.end() ? -1.0f : it->second;
}

void AudioManager::SetAuthorVolume(const std::string& authorId, float volume) {
    // EffectiveVolume takes an empty id to mean a voice without an author, so a volume stored
    // under it would never be heard.
    if (authorId.empty()) {
        Log::Warning("Audio: an author volume needs an author id");
        return;
    }
    settings_.authorVolumes[authorId] = ClampVolume(volume);
    ApplyVolumes();
}

// The locale lives in settings_ and in the voice loader, and both change together or not at all. A
// voice already playing is left alone; the next one loaded uses the new locale.
bool AudioManager::SetVoiceLocale(const std::string& locale) {
    if (std::find(voiceLocales_.begin(), voiceLocales_.end(), locale) == voiceLocales_.end()) {
        std::string known;
        for (const auto& l : voiceLocales_) known += (known.empty() ? "" : ", ") + l;
        Log::Warning("Audio: voice locale '" + locale + "' is not configured (game.json /audio/voiceLocales: " +
                     (known.empty() ? std::string("none") : known) + "); keeping '" + settings_.voiceLocale + "'");
        return false;
    }
    settings_.voiceLocale = locale;
    voices_.SetLocale(locale);
    return true;
}

void AudioManager::SaveSettingsState(StateMap& settings) {
    StateMap::Json record = StateMap::Json::object();
    record["masterVolume"] = settings_.masterVolume;
    record["bgmVolume"] = settings_.bgmVolume;
    record["sfxVolume"] = settings_.sfxVolume;
    record["voiceVolume"] = settings_.voiceVolume;
    record["mute"] = settings_.mute;
    record["voiceLocale"] = settings_.voiceLocale;
    StateMap::Json authors = StateMap::Json::object();
    for (const auto& [id, volume] : settings_.authorVolumes) authors[id] = volume;
    record["authorVolumes"] = std::move(authors);
    settings.SetRaw(StateMap::DefaultKey<AudioManager>(), std::move(record));
}

// Builds the new settings in a copy of the defaults, so a missing or damaged field falls back to
// its default and not to the value in use before the load. settings_ is replaced only once the
// whole record has been read.
void AudioManager::LoadSettingsState(const StateMap& settings) {
    const std::string key = StateMap::DefaultKey<AudioManager>();
    State loaded = defaults_;
    const StateMap::Json* record = settings.GetRaw(key);
    const std::string prefix = "Audio settings: ";
    if (record && !record->is_object()) {
        Log::Warning(prefix + "the saved record is not an object; using the defaults");
        record = nullptr;
    }
    if (record) {
        const std::pair<const char*, float State::*> volumes[] = {
            {"masterVolume", &State::masterVolume},
            {"bgmVolume", &State::bgmVolume},
            {"sfxVolume", &State::sfxVolume},
            {"voiceVolume", &State::voiceVolume},
        };
        for (const auto& [name, member] : volumes) {
            const auto it = record->find(name);
            if (it == record->end()) continue;
            if (it->is_number())
                loaded.*member = ClampVolume(it->get<float>());
            else
                Log::Warning(prefix + "saved " + name + " is not a number; using the default");
        }
        if (const auto it = record->find("mute"); it != record->end()) {
            if (it->is_boolean())
                loaded.mute = it->get<bool>();
            else
                Log::Warning(prefix + "saved mute is not true or false; using the default");
        }
        if (const auto it = record->find("voiceLocale"); it != record->end()) {
            // The type test must come first, since get<std::string> throws on any other type. A
            // locale that has since left the configuration counts as unknown and gives way to the
            // default.
            const bool known = it->is_string() && std::find(voiceLocales_.begin(), voiceLocales_.end(),
                                                            it->get<std::string>()) != voiceLocales_.end();
            if (known)
                loaded.voiceLocale = it->get<std::string>();
            else
                Log::Warning(prefix + "saved voice locale " + it->dump() + " is not configured; using '" +
                             defaults_.voiceLocale + "'");
        }
        if (const auto it = record->find("authorVolumes"); it != record->end()) {
            if (!it->is_object())
                Log::Warning(prefix + "saved authorVolumes is not an object; none restored");
            else
                for (const auto& [id, volume] : it->items()) {
                    // One bad entry costs only itself. An empty id is skipped here just as
                    // SetAuthorVolume refuses it.
                    if (!id.empty() && volume.is_number())
                        loaded.authorVolumes[id] = ClampVolume(volume.get<float>());
                    else
                        Log::Warning(prefix + "saved author volume '" + id + "' is not a number; skipped");
                }
        }
    }
    // ApplyVolumes reads settings_, so the sounds already playing take the loaded levels only if
    // the replacement comes first.
    settings_ = std::move(loaded);
    voices_.SetLocale(settings_.voiceLocale);
    ApplyVolumes();
}

namespace {
// Saving and loading must agree on this key. If it changed, existing saves would be treated as
// holding no track list and the current music would play on.
constexpr const char* kMusicKey = "music";
}

void AudioManager::SaveGameState(StateMap& game) {
    StateMap::Json music = StateMap::Json::array();
    for (const auto& track : tracks_) {
        // Music on its way out is left out, so that loading the save does not bring it back at
        // full length. Effects and voices are not saved.
        if (track->channel != AudioChannel::Bgm || track->sound == 0 || track->stopAtFadeEnd) continue;
        // A track still fading in is saved at the volume it was asked for.
        const float volume = track->fading ? track->fadeTo : track->volume;
        music.push_back({{"path", track->path}, {"volume", volume}, {"loop", track->loop}});
    }
    StateMap::Json record = StateMap::Json::object();
    record[kMusicKey] = std::move(music);
    game.SetRaw(StateMap::DefaultKey<AudioManager>(), std::move(record));
}

// Reads the whole list first, then stops what is not in it, then plays what is. With A and B
// playing and a save holding B and C, A stops, B plays on without a restart and C starts.
Task<> AudioManager::LoadGameStateAsync(const StateMap& game) {
    const StateMap::Json* record = game.GetRaw(StateMap::DefaultKey<AudioManager>());
    // A save from before the music was part of it: what plays now goes on.
    if (!record) co_return;
    const std::string prefix = "Audio: the saved game's music ";
    const StateMap::Json* music = nullptr;
    if (record->is_object())
        if (const auto it = record->find(kMusicKey); it != record->end() && it->is_array()) music = &*it;
    if (!music) {
        Log::Warning(prefix + "is not a list of tracks; the music playing is kept");
        co_return;
    }
    // These values stand when an entry has no volume or loop, or has one of the wrong type; only a
    // missing path drops the entry.
    struct Saved {
        std::string path;
        float volume = 1;
        bool loop = true;
    };
    std::vector<Saved> saved;
    for (const auto& entry : *music) {
        const auto path = entry.is_object() ? entry.find("path") : entry.end();
        if (!entry.is_object() || path == entry.end() || !path->is_string() || path->get<std::string>().empty()) {
            Log::Warning(prefix + "holds a track without a path; skipped");
            continue;
        }
        Saved track{path->get<std::string>()};
        if (const auto v = entry.find("volume"); v != entry.end() && v->is_number())
            track.volume = ClampVolume(v->get<float>());
        if (const auto l = entry.find("loop"); l != entry.end() && l->is_boolean()) track.loop = l->get<bool>();
        saved.push_back(std::move(track));
    }
    for (auto& track : tracks_) {
        // Stopping inside the loop is possible because StopTrackNow leaves tracks_ itself
        // unchanged.
        if (track->channel != AudioChannel::Bgm || track->sound == 0) continue;
        const bool kept =
            std::any_of(saved.begin(), saved.end(), [&](const Saved& s) { return s.path == track->path; });
        if (!kept) StopTrackNow(*track);
    }
    RemoveStopped();
    // The output is told about looping only when a sound starts, and PlayBgmAsync ignores its loop
    // argument for a track already playing. A different setting therefore needs a stop and a new
    // start.
    for (const Saved& track : saved) {
        // A track that plays already with another looping setting starts again with the saved one.
        for (auto& playing : tracks_)
            if (playing->channel == AudioChannel::Bgm && playing->path == track.path && playing->loop != track.loop)
                StopTrackNow(*playing);
        RemoveStopped();
        // For a track that plays already, this sets the saved volume at once and takes back a
        // fade-out in progress. It also counts as a new play request, so a fade-out holding an
        // earlier mark spares this music.
        PlayBgmAsync(track.path, track.volume, 0, track.loop).Forget();
    }
}

// --- playback ----------------------------------------------------------------------------------

std::optional<AudioClip> AudioManager::LoadClip(ResourceLoader& loader, const std::string& path, AudioChannel channel) {
    // Every failure ends in nullopt after a log entry. StartTrack then returns null, and the play
    // calls finish without adding a track.
    const auto file = loader.Resolve(path);
    const std::string what = "Audio: cannot play " + std::string(AudioChannelName(channel)) + " '" + path + "': ";
    if (!file) {
        Log::Error(what + file.message());
        return std::nullopt;
    }
    auto bytes = loader.LoadBytes(path);
    if (!bytes) return std::nullopt;  // the loader said why
    AudioClip clip;
    clip.path = path;
    // The format is judged by the extension of the resolved file, not by the path the caller gave.
    auto seconds = ReadClipLength(file->extension().string(), *bytes);
    if (!seconds) {
        // Played, it would be silence or a wrong length: the writer hears of it instead.
        Log::Error(what + file->string() + " is damaged: " + seconds.message());
        return std::nullopt;
    }
    clip.seconds = *seconds;
    clip.bytes = std::move(bytes);
    return clip;
}

// With a positive fade time the track starts at volume 0 and stays silent until the caller passes
// it to FadeTrack with the wanted volume. The returned pointer survives further starts, but not a
// RemoveStopped that erases the track.
AudioManager::Track* AudioManager::StartTrack(AudioChannel channel, const std::string& path, float volume,
                                              float fadeTime, bool loop, std::string authorId) {
    auto clip = LoadClip(channel == AudioChannel::Voice ? voices_ : clips_, path, channel);
    if (!clip) return nullptr;
    auto track = std::make_unique<Track>();
    track->channel = channel;
    track->path = path;
    track->authorId = std::move(authorId);
    track->clip = std::move(*clip);
    track->volume = fadeTime > 0 ? 0.0f : ClampVolume(volume);
    track->loop = loop;
    // EffectiveVolume reads the channel, author and volume set above, so they must be in place for
    // the sound to start at the right level.
    track->sound = output_->Start(track->clip, channel, EffectiveVolume(*track), loop);
    tracks_.push_back(std::move(track));
    return tracks_.back().get();
}

std::shared_ptr<bool> AudioManager::FadeTrack(Track& track, float to, float fadeTime, bool stopAtEnd) {
    auto done = std::make_shared<bool>(false);
    // A fade that replaces another releases its waiters: what they waited for will not happen now.
    for (auto& waiter : track.waiters) *waiter = true;
    track.waiters.clear();
    // Overwriting this lets a play call rescue music that was fading out, and lets a stop take
    // over a fade-in.
    track.stopAtFadeEnd = stopAtEnd;
    // Written as a negation so that NaN also counts as at once. It also keeps fadeDuration above
    // 0, and Tick divides by it.
    if (!(fadeTime > 0)) {
        track.fading = false;
        track.volume = to;
        if (stopAtEnd)
            StopTrackNow(track);
        else
            output_->SetVolume(track.sound, EffectiveVolume(track));
        *done = true;
        return done;
    }
    track.fading = true;
    // Starting from the present volume avoids a jump: a stop that arrives when a fade-in has
    // reached 0.6 goes down from 0.6.
    track.fadeFrom = track.volume;
    track.fadeTo = to;
    track.fadeElapsed = 0;
    track.fadeDuration = fadeTime;
    track.waiters.push_back(done);
    return done;
}

// Can be called again on a stopped track without effect. It does not erase the track, so callers
// may use it while looping over tracks_ and call RemoveStopped afterwards.
void AudioManager::StopTrackNow(Track& track) {
    if (track.sound != 0) output_->Stop(track.sound);
    track.sound = 0;
    track.fading = false;
    // Without this, a task waiting on the interrupted fade would wait forever, as Tick no longer
    // finishes it.
    for (auto& waiter : track.waiters) *waiter = true;
    track.waiters.clear();
}

// Destroys the erased tracks, so no Track pointer or reference to them may be used afterwards, and
// it must not run inside a loop over tracks_.
void AudioManager::RemoveStopped() {
    std::erase_if(tracks_, [](const auto& t) { return t->sound == 0; });
}

// A voice at 0.8 with voice volume 0.5, author volume 0.5 and master 1 is heard at 0.2. Without an
// author entry the author factor is left out, giving 0.4.
float AudioManager::EffectiveVolume(const Track& track) const {
    if (settings_.mute) return 0;
    float channel = 1;
    switch (track.channel) {
        case AudioChannel::Bgm: channel = settings_.bgmVolume; break;
        case AudioChannel::Sfx: channel = settings_.sfxVolume; break;
        case AudioChannel::Voice: {
            channel = settings_.voiceVolume;
            const float author = track.authorId.empty() ? -1.0f : GetAuthorVolume(track.authorId);
            if (author >= 0) channel *= author;
            break;
        }
    }
    return track.volume * channel * settings_.masterVolume;
}

// The tracks' own volumes stay as they are, so unmuting brings back the former levels and a
// running fade is not disturbed.
void AudioManager::ApplyVolumes() {
    for (const auto& track : tracks_)
        if (track->sound != 0) output_->SetVolume(track->sound, EffectiveVolume(*track));
}

void AudioManager::Tick(double seconds) {
    // The output advances first, so a sound that ends within this frame is noticed in the loop
    // below and not a frame later.
    output_->Update(seconds);
    for (auto& track : tracks_) {
        if (track->sound != 0 && !output_->IsPlaying(track->sound)) {
            // Clearing the id first makes StopTrackNow skip the output, where this sound has
            // already ended, while still releasing the waiters.
            track->sound = 0;  // played out
            StopTrackNow(*track);
            continue;
        }
        if (!track->fading) continue;
        track->fadeElapsed += seconds;
        // Capped at 1 so that a long frame cannot overshoot. Half a second into a two-second fade
        // from 0 to 1, t is 0.25 and so is the volume.
        const double t = std::min(1.0, track->fadeElapsed / track->fadeDuration);
        track->volume = track->fadeFrom + (track->fadeTo - track->fadeFrom) * static_cast<float>(t);
        // Summed frame times can fall just short of the duration: ten steps of 0.1 add up to
        // slightly less than 1. The tolerance ends the fade in that frame, and the volume is then
        // set to the exact target.
        if (t >= 1.0 - 1e-9) {
            track->volume = track->fadeTo;
            track->fading = false;
            if (track->stopAtFadeEnd) {
                StopTrackNow(*track);
                continue;
            }
            for (auto& waiter : track->waiters) *waiter = true;
            track->waiters.clear();
        }
        output_->SetVolume(track->sound, EffectiveVolume(*track));
    }
    RemoveStopped();
}

// Waiting for the flags in turn is enough, because a raised flag is never lowered: with fades
// ending after 1 and 3 seconds the task ends after 3, in either order. The flags are shared, so
// they outlive tracks erased meanwhile. An empty list completes at once.
Task<> AudioManager::WaitAll(std::vector<std::shared_ptr<bool>> flags, CancellationToken token) {
    for (const auto& flag : flags)
        while (!*flag) co_await NextFrame(token);
}

Task<> AudioManager::PlayBgmAsync(std::string path, float volume, float fadeTime, bool loop, CancellationToken token) {
    std::vector<std::shared_ptr<bool>> flags;
    // Counted before the search, so asking again for music already playing also renews its mark.
    const std::uint64_t request = ++bgmRequests_;
    for (auto& track : tracks_)
        if (track->channel == AudioChannel::Bgm && track->path == path && track->sound != 0) {
            track->request = request;
            flags.push_back(FadeTrack(*track, ClampVolume(volume), fadeTime, false));
            break;
        }
    // No flag means no such track was playing, since FadeTrack returns one even when it acts at
    // once.
    if (flags.empty()) {
        Track* track = StartTrack(AudioChannel::Bgm, path, volume, fadeTime, loop);
        if (track) track->request = request;
        if (track && fadeTime > 0) flags.push_back(FadeTrack(*track, ClampVolume(volume), fadeTime, false));
    }
    RemoveStopped();
    co_await WaitAll(std::move(flags), token);
}

// The path is taken by value because the coroutine may still be suspended after the caller's
// string is gone. A second stop during a fade-out begins a new fade from the current volume and
// releases the first one's waiters.
Task<> AudioManager::StopBgmAsync(std::string path, float fadeTime, CancellationToken token) {
    std::vector<std::shared_ptr<bool>> flags;
    for (auto& track : tracks_)
        if (track->channel == AudioChannel::Bgm && track->sound != 0 && (path.empty() || track->path == path))
            flags.push_back(FadeTrack(*track, 0, fadeTime, true));
    RemoveStopped();
    co_await WaitAll(std::move(flags), token);
}

// With a mark of 5, music last requested as number 5 or earlier fades out, while a track requested
// again as number 6 plays on.
Task<> AudioManager::StopBgmRequestedUpToAsync(std::uint64_t mark, float fadeTime, CancellationToken token) {
    std::vector<std::shared_ptr<bool>> flags;
    for (auto& track : tracks_)
        if (track->channel == AudioChannel::Bgm && track->sound != 0 && track->request <= mark)
            flags.push_back(FadeTrack(*track, 0, fadeTime, true));
    RemoveStopped();
    co_await WaitAll(std::move(flags), token);
}

Task<> AudioManager::StopAllBgmAsync(float fadeTime, CancellationToken token) {
    return StopBgmAsync({}, fadeTime, token);
}

// Tracks already fading out are passed over, because a new fade would cancel their stop. A volume
// of 0 makes the music silent but keeps it playing.
Task<> AudioManager::ModifyBgmAsync(std::string path, float volume, float fadeTime, CancellationToken token) {
    std::vector<std::shared_ptr<bool>> flags;
    for (auto& track : tracks_)
        if (track->channel == AudioChannel::Bgm && track->path == path && track->sound != 0 && !track->stopAtFadeEnd)
            flags.push_back(FadeTrack(*track, ClampVolume(volume), fadeTime, false));
    if (flags.empty()) Log::Warning("Audio: cannot change BGM '" + path + "': it is not playing");
    co_await WaitAll(std::move(flags), token);
}

std::vector<std::string> AudioManager::PlayedBgm() const {
    std::vector<std::string> out;
    for (const auto& track : tracks_)
        if (track->channel == AudioChannel::Bgm && track->sound != 0 && !track->stopAtFadeEnd)
            out.push_back(track->path);
    return out;
}

// Music that is fading out counts as not playing here, even while it can still be heard.
bool AudioManager::IsBgmPlaying(const std::string& path) const {
    const auto played = PlayedBgm();
    return std::find(played.begin(), played.end(), path) != played.end();
}

// Never looks for a copy already playing, so each call adds a track of its own. The task waits for
// the fade-in only, not for the effect to end.
Task<> AudioManager::PlaySfxAsync(std::string path, float volume, float fadeTime, bool loop, CancellationToken token) {
    std::vector<std::shared_ptr<bool>> flags;
    Track* track = StartTrack(AudioChannel::Sfx, path, volume, fadeTime, loop);
    if (track && fadeTime > 0) flags.push_back(FadeTrack(*track, ClampVolume(volume), fadeTime, false));
    co_await WaitAll(std::move(flags), token);
}

Task<> AudioManager::StopSfxAsync(std::string path, float fadeTime, CancellationToken token) {
    std::vector<std::shared_ptr<bool>> flags;
    for (auto& track : tracks_)
        if (track->channel == AudioChannel::Sfx && track->sound != 0 && track->path == path)
            flags.push_back(FadeTrack(*track, 0, fadeTime, true));
    RemoveStopped();
    co_await WaitAll(std::move(flags), token);
}

// Takes effect at once, without a fade, and also releases any task waiting on a fade of these
// copies.
void AudioManager::StopSfx(const std::string& path) {
    for (auto& track : tracks_)
        if (track->channel == AudioChannel::Sfx && track->path == path) StopTrackNow(*track);
    RemoveStopped();
}

void AudioManager::StopAllSfx() {
    for (auto& track : tracks_)
        if (track->channel == AudioChannel::Sfx) StopTrackNow(*track);
    RemoveStopped();
}

std::vector<std::string> AudioManager::PlayedSfx() const {
    std::vector<std::string> out;
    for (const auto& track : tracks_)
        if (track->channel == AudioChannel::Sfx && track->sound != 0 && !track->stopAtFadeEnd)
            out.push_back(track->path);
    return out;
}

bool AudioManager::IsSfxPlaying(const std::string& path) const {
    const auto played = PlayedSfx();
    return std::find(played.begin(), played.end(), path) != played.end();
}

Task<> AudioManager::PlayVoiceAsync(std::string path, float volume, std::string authorId, CancellationToken token) {
    // Checked before StopVoice, so a call that is already cancelled does not cut the voice now
    // playing.
    token.ThrowIfCancellationRequested();
    // The old voice ends before the new clip is loaded, so it is cut even if the new one cannot be
    // played.
    StopVoice();
    (void)StartTrack(AudioChannel::Voice, path, volume, 0, false, std::move(authorId));
    co_return;
}

void AudioManager::StopVoice() {
    for (auto& track : tracks_)
        if (track->channel == AudioChannel::Voice) StopTrackNow(*track);
    RemoveStopped();
}

bool AudioManager::IsVoicePlaying() const { return !PlayedVoice().empty(); }

// Voices are never given a fade, so unlike the music and effect lists this needs no test for a
// track on its way out.
std::string AudioManager::PlayedVoice() const {
    for (const auto& track : tracks_)
        if (track->channel == AudioChannel::Voice && track->sound != 0) return track->path;
    return {};
}

}  // namespace engine
