/*
 * Measures clips from their bytes and tracks sounds in a list instead of playing them.
 * ReadClipLength picks a parser by extension, and each parser answers nullopt for data it cannot
 * measure. Start turns a clip into an entry of playing_, Update advances the entries and erases
 * one-shots that have run their length, and Stop erases one early. An id counts as playing exactly
 * as long as its entry is in that list.
 */
#include "platform/media/HeadlessAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace engine {

std::string_view AudioChannelName(AudioChannel channel) {
    switch (channel) {
        case AudioChannel::Bgm: return "BGM";
        case AudioChannel::Sfx: return "SFX";
        case AudioChannel::Voice: return "voice";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "?";
}

namespace {

// Does no bounds check: the caller must know that at + 4 bytes exist. The bytes 10 27 00 00 (hex)
// give 10000.
std::uint32_t ReadLe32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

bool TagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    return at + 4 <= b.size() && std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

// Walks the RIFF chunks and divides the size of the data chunk by the byte rate from the fmt
// chunk: 88200 bytes at 176400 bytes per second last 0.5 s.
std::optional<double> WaveLength(const std::vector<std::uint8_t>& b) {
    if (!TagAt(b, 0, "RIFF") || !TagAt(b, 8, "WAVE")) return std::nullopt;
    std::optional<std::uint32_t> byteRate;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = ReadLe32(b, at + 4);
        // The byte rate sits 8 bytes into the chunk's body, so 12 body bytes must be both declared
        // and present before it is read.
        if (TagAt(b, at, "fmt ") && size >= 12 && at + 8 + 12 <= b.size()) byteRate = ReadLe32(b, at + 8 + 8);
        if (TagAt(b, at, "data")) {
            // The fmt chunk has to come before the data; without a rate, or with a rate of 0,
            // there is nothing to divide by.
            if (!byteRate || *byteRate == 0) return std::nullopt;
            // A truncated file plays what it has.
            const std::size_t available = std::min<std::size_t>(size, b.size() - (at + 8));
            return static_cast<double>(available) / static_cast<double>(*byteRate);
        }
        // Chunk bodies are padded to an even size: a body of 5 bytes puts the next chunk 8 + 5 + 1
        // = 14 bytes on.
        const std::size_t next = at + 8 + static_cast<std::size_t>(size) + (size & 1u);
        // Where size_t has 32 bits, a huge size can wrap the sum; going on from there could loop
        // forever.
        if (next <= at) return std::nullopt;
        at = next;
    }
    return std::nullopt;
}

std::uint64_t ReadLe64(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint64_t>(ReadLe32(b, at)) | static_cast<std::uint64_t>(ReadLe32(b, at + 4)) << 32;
}

// An Ogg Vorbis stream's length without decoding it: the sample rate from the identification
// header in the first page, the sample count from the granule position of the stream's last page.
std::optional<double> OggVorbisLength(const std::vector<std::uint8_t>& b) {
    constexpr std::size_t kPageHeader = 27;
    if (b.size() < kPageHeader || !TagAt(b, 0, "OggS") || b[4] != 0) return std::nullopt;
    const std::uint32_t serial = ReadLe32(b, 14);
    // The page header ends with a table of b[26] one-byte entries, and the first packet follows
    // it.
    const std::size_t packet = kPageHeader + b[26];
    static constexpr std::uint8_t kIdentification[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    // The 16 bytes reach to the end of the sample rate, which is read at offset 12 just below.
    if (packet + 16 > b.size() || !std::equal(std::begin(kIdentification), std::end(kIdentification), b.begin() + static_cast<std::ptrdiff_t>(packet)))
        return std::nullopt;
    const std::uint32_t rate = ReadLe32(b, packet + 12);
    if (rate == 0) return std::nullopt;
    // Searches backwards from the last offset where a whole page header still fits, so the reads
    // below stay inside the buffer and the first match is the last page.
    for (std::size_t at = b.size() - kPageHeader + 1; at-- > 0;) {
        // The serial number skips pages of other streams in the same file.
        if (!TagAt(b, at, "OggS") || b[at + 4] != 0 || ReadLe32(b, at + 14) != serial) continue;
        const std::uint64_t granule = ReadLe64(b, at + 6);
        if (granule == ~std::uint64_t{0}) continue;  // a page on which no packet ends
        // A granule position of 96000 at 48000 Hz gives 2 s.
        return static_cast<double>(granule) / rate;
    }
    return std::nullopt;
}

std::string VolumeText(float volume) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(volume));
    return buffer;
}

}  // namespace

// The extension is compared exactly, with its dot and in lower case; anything else gives nullopt.
std::optional<double> ReadClipLength(std::string_view extension, const std::vector<std::uint8_t>& bytes) {
    if (extension == ".wav") return WaveLength(bytes);
    if (extension == ".ogg") return OggVorbisLength(bytes);
    if (extension == ".json") {
        // With exceptions turned off, a syntax error yields a discarded value, which the is_object
        // test then rejects.
        const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (!json.is_object()) return std::nullopt;
        const auto it = json.find("seconds");
        if (it == json.end() || !it->is_number()) return std::nullopt;
        const double seconds = it->get<double>();
        if (!std::isfinite(seconds) || seconds < 0) return std::nullopt;
        return seconds;
    }
    return std::nullopt;
}

// Appending keeps playing_ in start order. Starting the same clip twice makes two entries, told
// apart by their ids.
SoundId HeadlessAudioOutput::Start(const AudioClip& clip, AudioChannel channel, float volume, bool loop) {
    PlayingSound sound;
    sound.id = nextId_++;
    sound.channel = channel;
    sound.path = clip.path;
    sound.volume = volume;
    sound.loop = loop;
    sound.length = clip.seconds;
    playing_.push_back(sound);
    Log::Info("Audio: play " + std::string(AudioChannelName(channel)) + " '" + clip.path + "' at volume " +
              VolumeText(volume) + (loop ? " (loop)" : ""));
    return sound.id;
}

void HeadlessAudioOutput::SetVolume(SoundId id, float volume) {
    for (auto& sound : playing_)
        if (sound.id == id) sound.volume = volume;
}

void HeadlessAudioOutput::Stop(SoundId id) {
    const auto it = std::find_if(playing_.begin(), playing_.end(), [id](const PlayingSound& s) { return s.id == id; });
    if (it == playing_.end()) return;
    // Log before erasing, because erase invalidates the iterator.
    Log::Info("Audio: stop " + std::string(AudioChannelName(it->channel)) + " '" + it->path + "'");
    playing_.erase(it);
}

bool HeadlessAudioOutput::IsPlaying(SoundId id) const {
    return std::any_of(playing_.begin(), playing_.end(), [id](const PlayingSound& s) { return s.id == id; });
}

void HeadlessAudioOutput::Update(double seconds) {
    std::erase_if(playing_, [seconds](PlayingSound& sound) {
        sound.position += seconds;
        const double length = sound.length.value_or(0);
        if (sound.loop) {
            // A loop of 2.5 s at position 2.75 goes back to 0.25. Without a known length the
            // position just keeps growing, as fmod by 0 would give NaN.
            if (length > 0) sound.position = std::fmod(sound.position, length);
            return false;
        }
        // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0, yet
        // must end a clip of 1 s.
        if (sound.position + 1e-9 < length) return false;
        Log::Debug("Audio: " + std::string(AudioChannelName(sound.channel)) + " '" + sound.path + "' ended");
        return true;
    });
}

// The pointer leads into playing_, so a later Start, Stop or Update may invalidate it.
const PlayingSound* HeadlessAudioOutput::Find(AudioChannel channel, std::string_view path) const {
    for (const auto& sound : playing_)
        if (sound.channel == channel && sound.path == path) return &sound;
    return nullptr;
}

}  // namespace engine
