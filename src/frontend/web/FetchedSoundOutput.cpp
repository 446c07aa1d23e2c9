/*
 * Plays a clip on the wrapped output straight away and swaps in the fetched sound once its bytes
 * are in. Start looks in the FetchedSounds store first; on a miss it plays the clip as given, asks
 * for the file and notes the sound in waiting_. The fetch callbacks only fill the store, and
 * Update polls it, so a swap happens inside Update and not in a callback. The caller keeps the id
 * it got from Start throughout; after a swap, replaced_ leads from that id to the inner output's
 * new one.
 */
#include "frontend/web/FetchedSoundOutput.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/Log.h"

namespace veyra::web {

namespace {

// A name with no entry is still on the way or was never asked for, a null entry is a failed fetch,
// and a non-null entry holds the bytes.
std::map<std::string, FetchedSounds::Bytes>& Arrivals() {
    static std::map<std::string, FetchedSounds::Bytes> arrivals;
    return arrivals;
}

std::set<std::string>& Asked() {
    static std::set<std::string> asked;
    return asked;
}

// Takes ownership of the name that Ask allocated. The bytes are copied because emscripten frees
// the buffer when this callback returns.
void OnLoad(void* arg, void* buffer, int size) {
    const std::unique_ptr<std::string> sound(static_cast<std::string*>(arg));
    const auto* begin = static_cast<const std::uint8_t*>(buffer);
    FetchedSounds::Arrived(*sound, std::make_shared<const std::vector<std::uint8_t>>(begin, begin + size));
}

void OnError(void* arg) {
    const std::unique_ptr<std::string> sound(static_cast<std::string*>(arg));
    FetchedSounds::Arrived(*sound, nullptr);
}

}  // namespace

std::optional<std::string> FetchedSoundOf(const engine::AudioClip& clip) {
    // The first byte sorts out real audio cheaply: an Ogg file begins with "OggS", so it is never
    // handed to the JSON parser.
    if (!clip.bytes || clip.bytes->empty() || clip.bytes->front() != '{') return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, which is no object and so ends
    // in nullopt below.
    const auto json = nlohmann::json::parse(clip.bytes->begin(), clip.bytes->end(), nullptr, false);
    const auto it = json.is_object() ? json.find("sound") : json.end();
    if (it == json.end() || !it->is_string()) return std::nullopt;
    const std::string sound = it->get<std::string>();
    // Only a file of the content's audio folder beside the page: the name becomes part of a URL.
    if (sound.rfind("audio/", 0) != 0 || sound.find("..") != std::string::npos ||
        sound.find_first_of(":\\?#%") != std::string::npos)
        return std::nullopt;
    return sound;
}

void FetchedSounds::Ask(const std::string& sound) {
    // The name is noted before the fetch and never removed, so a second Ask does nothing, even
    // after a failure: there is no retry.
    if (!Asked().insert(sound).second) return;
    emscripten_async_wget_data(("content/" + sound).c_str(), new std::string(sound), &OnLoad, &OnError);
}

FetchedSounds::Bytes FetchedSounds::Get(const std::string& sound) {
    const auto it = Arrivals().find(sound);
    return it == Arrivals().end() ? nullptr : it->second;
}

bool FetchedSounds::Failed(const std::string& sound) {
    const auto it = Arrivals().find(sound);
    return it != Arrivals().end() && !it->second;
}

void FetchedSounds::Arrived(const std::string& sound, Bytes bytes) {
    // An empty body counts as a failure too. It is stored as null so that Failed reports it and
    // Get returns nothing to play.
    if (!bytes || bytes->empty()) {
        engine::Log::Warning("Audio: '" + sound + "' could not be fetched; it plays silent");
        bytes = nullptr;
    } else {
        EM_ASM(
            {
                if (window.VeyraSounds) window.VeyraSounds.fetched.push(UTF8ToString($0));
            },
            sound.c_str());
    }
    Arrivals()[sound] = std::move(bytes);
}

FetchedSoundOutput::FetchedSoundOutput(std::unique_ptr<engine::AudioOutput> inner) : inner_(std::move(inner)) {}

engine::SoundId FetchedSoundOutput::Start(const engine::AudioClip& clip, engine::AudioChannel channel, float volume,
                                          bool loop) {
    const auto sound = FetchedSoundOf(clip);
    if (sound) {
        if (const auto bytes = FetchedSounds::Get(*sound)) {
            // Fetched before: the sound itself, under its own name (the stand-in's is known silent).
            engine::AudioClip fetched{*sound, bytes, clip.seconds};
            return inner_->Start(fetched, channel, volume, loop);
        }
    }
    const engine::SoundId id = inner_->Start(clip, channel, volume, loop);
    if (sound && !FetchedSounds::Failed(*sound)) {
        FetchedSounds::Ask(*sound);
        waiting_[id] = Waiting{*sound, clip, channel, volume, loop};
    }
    return id;
}

engine::SoundId FetchedSoundOutput::Inner(engine::SoundId id) const {
    const auto it = replaced_.find(id);
    return it == replaced_.end() ? id : it->second;
}

void FetchedSoundOutput::SetVolume(engine::SoundId id, float volume) {
    // The new volume is kept for the swap as well: started at 1.0 and set to 0.4 while waiting,
    // the fetched sound begins at 0.4.
    if (const auto it = waiting_.find(id); it != waiting_.end()) it->second.volume = volume;
    inner_->SetVolume(Inner(id), volume);
}

void FetchedSoundOutput::Stop(engine::SoundId id) {
    // Without this erase a later Update could still swap the sound in. The replaced_ entry goes
    // last, because Inner needs it to find what to stop.
    waiting_.erase(id);
    inner_->Stop(Inner(id));
    replaced_.erase(id);
}

bool FetchedSoundOutput::IsPlaying(engine::SoundId id) const { return inner_->IsPlaying(Inner(id)); }

// The waiting entry is only read here; Update erases it afterwards, so the reference holds for the
// whole call.
void FetchedSoundOutput::TakeOver(engine::SoundId id, Waiting& waiting, FetchedSounds::Bytes bytes) {
    engine::AudioClip fetched{waiting.sound, std::move(bytes), waiting.clip.seconds};
    const engine::SoundId now = inner_->Start(fetched, waiting.channel, waiting.volume, waiting.loop);
    inner_->Stop(id);
    replaced_[id] = now;
}

void FetchedSoundOutput::Update(double seconds) {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        const engine::SoundId id = it->first;
        // A waiting sound has not been swapped yet, so its id is still the inner output's own and
        // needs no Inner.
        if (!inner_->IsPlaying(id) || FetchedSounds::Failed(it->second.sound)) {
            it = waiting_.erase(it);
            continue;
        }
        if (auto bytes = FetchedSounds::Get(it->second.sound)) {
            TakeOver(id, it->second, std::move(bytes));
            it = waiting_.erase(it);
            continue;
        }
        ++it;
    }
    // Ids of sounds that ended are not asked about again.
    for (auto it = replaced_.begin(); it != replaced_.end();)
        it = inner_->IsPlaying(it->second) ? std::next(it) : replaced_.erase(it);
    inner_->Update(seconds);
}

}  // namespace veyra::web
