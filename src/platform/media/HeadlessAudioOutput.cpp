/*
 * Stands in for a sound device: it keeps a list of the sounds that would be heard, ages them by
 * the time passed to Update, and logs starts, stops and ends. It also works out clip lengths from
 * file bytes, with one parser for each format chosen by ReadClipLength. A parser has three
 * outcomes: a length, no length with an empty problem text, or no length with a text that becomes
 * the failure. A clip's length decides when Update drops a one-shot, and being in the list is all
 * that playing means here.
 */
#include "platform/media/HeadlessAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/JsonDepth.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"

namespace engine {

std::string_view AudioChannelName(AudioChannel channel) {
    switch (channel) {
        case AudioChannel::Bgm: return "BGM";
        case AudioChannel::Sfx: return "SFX";
        case AudioChannel::Voice: return "voice";
    }
    // Reached only by a value outside the enum, which a cast can produce.
    return "?";
}

namespace {

// The caller must have checked that four bytes exist at `at`. Each byte is widened before
// shifting, since a plain uint8_t becomes a signed int and a high byte shifted by 24 could
// overflow it. The bytes 44 AC 00 00 give 44100.
std::uint32_t ReadLe32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Checks the bounds itself, so a position too near the end is simply no match.
bool TagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
    return at + 4 <= b.size() && std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

// Like ReadLe32, it relies on the caller for the bounds; the shift binds tighter than the |, so 02
// 00 gives 2.
std::uint16_t ReadLe16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// The length of a RIFF/WAVE file from the samples it really holds: the data chunk's bytes that are
// there, in whole frames, at the format's sample rate. The header's byte rate is only trusted for
// compressed formats, and only as far as it is plausible: a byte rate of 1 would make a
// one-second click last fourteen hours.
std::optional<double> WaveLength(const std::vector<std::uint8_t>& b, std::string& damaged) {
    // The comma expression stores the reason and then returns nullopt; every damaged exit in these
    // parsers has this form.
    if (!TagAt(b, 0, "RIFF") || !TagAt(b, 8, "WAVE")) return damaged = "it is not a RIFF/WAVE file", std::nullopt;
    std::optional<double> bytesPerSecond;
    // Stays 1 for compressed formats, so the whole-frame rounding at the data chunk leaves their
    // byte count alone.
    std::size_t frameBytes = 1;
    // Chunks start after "RIFF", a four-byte size and "WAVE". Each has a four-byte tag and a
    // four-byte size, hence the 8 bytes the loop asks for.
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = ReadLe32(b, at + 4);
        if (TagAt(b, at, "fmt ")) {
            // The fields read below span 16 bytes, so both the stated size and the bytes present
            // must cover them.
            if (size < 16 || at + 8 + 16 > b.size()) return damaged = "its format chunk is cut short", std::nullopt;
            const std::uint16_t format = ReadLe16(b, at + 8);
            const std::uint16_t channels = ReadLe16(b, at + 10);
            const std::uint32_t rate = ReadLe32(b, at + 12);
            const std::uint32_t byteRate = ReadLe32(b, at + 16);
            const std::uint16_t bits = ReadLe16(b, at + 22);
            if (channels == 0 || channels > 64)
                return damaged = "its header says " + std::to_string(channels) + " channels", std::nullopt;
            if (rate < 1000 || rate > 768000)
                return damaged = "its header says " + std::to_string(rate) + " samples a second", std::nullopt;
            constexpr std::uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
            if (format == kPcm || format == kFloat || format == kExtensible) {
                if (bits == 0 || bits > 64)
                    return damaged = "its header says " + std::to_string(bits) + " bits a sample", std::nullopt;
                // Bits are rounded up to whole bytes: 16-bit stereo gives 2 * 2 = 4 bytes a frame,
                // 12-bit mono gives 2. At 44100 frames a second the stereo case runs at 176400
                // bytes a second.
                frameBytes = static_cast<std::size_t>(channels) * ((bits + 7u) / 8u);
                bytesPerSecond = static_cast<double>(frameBytes) * rate;
            } else {
                // A compressed format holds at least one bit per sample of each channel.
                if (static_cast<double>(byteRate) * 8 < static_cast<double>(rate) * channels)
                    return damaged = "its header says " + std::to_string(byteRate) + " bytes a second for " +
                                     std::to_string(rate) + " samples a second",
                           std::nullopt;
                bytesPerSecond = byteRate;
            }
        }
        if (TagAt(b, at, "data")) {
            if (!bytesPerSecond) return damaged = "its data comes before its format chunk", std::nullopt;
            // A truncated file plays what it has.
            const std::size_t available = std::min<std::size_t>(size, b.size() - (at + 8));
            // A partial last frame is dropped: 10 bytes in 4-byte frames count as 8. At 176400
            // bytes a second, 352800 bytes last 2 seconds.
            return static_cast<double>(available - available % frameBytes) / *bytesPerSecond;
        }
        // Chunks are padded to an even length and the size leaves the pad byte out: a 5-byte chunk
        // at 12 puts the next one at 26.
        const std::size_t next = at + 8 + static_cast<std::size_t>(size) + (size & 1u);
        // Where size_t has 32 bits a huge size can wrap around; without this test the loop could
        // go back and never end.
        if (next <= at) return damaged = "a chunk's size is out of range", std::nullopt;
        at = next;
    }
    return damaged = bytesPerSecond ? "it has no data chunk" : "it has no format chunk", std::nullopt;
}

std::uint64_t ReadLe64(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint64_t>(ReadLe32(b, at)) | static_cast<std::uint64_t>(ReadLe32(b, at + 4)) << 32;
}

// An Ogg Vorbis stream's length without decoding it: the sample rate from the identification
// header in the first page, the sample count from the granule position of the stream's last page.
// Another codec in an Ogg file is a length the engine cannot read, not damage.
std::optional<double> OggVorbisLength(const std::vector<std::uint8_t>& b, std::string& damaged) {
    constexpr std::size_t kPageHeader = 27;
    if (b.size() < kPageHeader || !TagAt(b, 0, "OggS") || b[4] != 0)
        return damaged = "it is not an Ogg file", std::nullopt;
    const std::uint32_t serial = ReadLe32(b, 14);
    // Byte 26 counts the entries of the segment table that follows the fixed header, one byte
    // each. With one entry the packet starts at 28.
    const std::size_t packet = kPageHeader + b[26];
    static constexpr std::uint8_t kIdentification[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    if (packet + sizeof kIdentification > b.size()) return damaged = "its first page is cut short", std::nullopt;
    // Returns with damaged left empty, which ReadClipLength passes on as "no length" and not as a
    // failure.
    if (!std::equal(std::begin(kIdentification), std::end(kIdentification),
                    b.begin() + static_cast<std::ptrdiff_t>(packet)))
        return std::nullopt;
    // The rate is four bytes at offset 12, after the 7-byte signature, a four-byte version and the
    // channel count.
    if (packet + 16 > b.size()) return damaged = "its Vorbis header is cut short", std::nullopt;
    const std::uint32_t rate = ReadLe32(b, packet + 12);
    if (rate == 0) return damaged = "its Vorbis header says 0 samples a second", std::nullopt;
    // Searches backwards from the last place a full page header fits. The decrement inside the
    // condition lets the unsigned index reach 0 and still stop: for 100 bytes the body sees 73
    // first and 0 last.
    for (std::size_t at = b.size() - kPageHeader + 1; at-- > 0;) {
        // The letters "OggS" can also occur inside audio data, and other streams may share the
        // file, so the version byte and serial number must match as well.
        if (!TagAt(b, at, "OggS") || b[at + 4] != 0 || ReadLe32(b, at + 14) != serial) continue;
        const std::uint64_t granule = ReadLe64(b, at + 6);
        if (granule == ~std::uint64_t{0}) continue;  // a page on which no packet ends
        // The granule position counts samples from the start of the stream: 441000 at 44100 a
        // second is 10 seconds.
        return static_cast<double>(granule) / rate;
    }
    return damaged = "no page of its stream tells its length", std::nullopt;
}

std::string VolumeText(float volume) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(volume));
    return buffer;
}

}  // namespace

namespace {

std::optional<double> StandInLength(const std::vector<std::uint8_t>& bytes, std::string& damaged) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Nesting depth is checked on the raw text, before the parser is given it.
    if (const std::string tooDeep = JsonDepthProblem(text); !tooDeep.empty())
        return damaged = "it is " + tooDeep, std::nullopt;
    const auto json = JsonReader::ParseOrDiscarded(text);
    if (json.is_discarded()) return damaged = "it is not valid JSON", std::nullopt;
    // find is only asked of an object; any other value takes end() and is turned away by the next
    // test.
    const auto it = json.is_object() ? json.find("seconds") : json.end();
    if (!json.is_object() || it == json.end() || !it->is_number())
        return damaged = "it has no number \"seconds\"", std::nullopt;
    const double seconds = it->get<double>();
    if (!std::isfinite(seconds) || seconds < 0) return damaged = "its \"seconds\" is not 0 or more", std::nullopt;
    return seconds;
}

}  // namespace

// The extension must match exactly, with its dot and in lower case. Any other leaves both locals
// empty and returns no length, without a failure.
Expected<std::optional<double>> ReadClipLength(std::string_view extension, const std::vector<std::uint8_t>& bytes) {
    std::string problem;
    std::optional<double> seconds;
    if (extension == ".wav")
        seconds = WaveLength(bytes, problem);
    else if (extension == ".ogg")
        seconds = OggVorbisLength(bytes, problem);
    else if (extension == ".json")
        seconds = StandInLength(bytes, problem);
    // Exactly 7200 seconds still passes. The limit sits after the parsers, so it holds for every
    // format.
    if (seconds && *seconds > kMaxClipSeconds) {
        problem = "it says it lasts " + std::to_string(static_cast<long long>(*seconds)) + " s, more than the " +
                  std::to_string(static_cast<int>(kMaxClipSeconds)) + " s a clip may last";
        seconds.reset();
    }
    if (!problem.empty()) return Fail(std::move(problem));
    return seconds;
}

SoundId HeadlessAudioOutput::Start(const AudioClip& clip, AudioChannel channel, float volume, bool loop) {
    PlayingSound sound;
    // The counter only moves forward, so an id whose sound has ended never comes to mean a later
    // one.
    sound.id = nextId_++;
    sound.channel = channel;
    sound.path = clip.path;
    sound.volume = volume;
    sound.loop = loop;
    // May be empty when the format gave no length; Update decides what that means.
    sound.length = clip.seconds;
    playing_.push_back(sound);
    Log::Info("Audio: play " + std::string(AudioChannelName(channel)) + " '" + clip.path + "' at volume " +
              VolumeText(volume) + (loop ? " (loop)" : ""));
    return sound.id;
}

// An id that is no longer in the list matches nothing, and the call has no effect.
void HeadlessAudioOutput::SetVolume(SoundId id, float volume) {
    for (auto& sound : playing_)
        if (sound.id == id) sound.volume = volume;
}

void HeadlessAudioOutput::Stop(SoundId id) {
    const auto it = std::find_if(playing_.begin(), playing_.end(), [id](const PlayingSound& s) { return s.id == id; });
    if (it == playing_.end()) return;
    // Logged before the erase, which invalidates the iterator.
    Log::Info("Audio: stop " + std::string(AudioChannelName(it->channel)) + " '" + it->path + "'");
    playing_.erase(it);
}

bool HeadlessAudioOutput::IsPlaying(SoundId id) const {
    return std::any_of(playing_.begin(), playing_.end(), [id](const PlayingSound& s) { return s.id == id; });
}

void HeadlessAudioOutput::Update(double seconds) {
    std::erase_if(playing_, [seconds](PlayingSound& sound) {
        sound.position += seconds;
        // An unknown length counts as 0, so such a one-shot ends at the next Update and nothing
        // waits on it for long.
        const double length = sound.length.value_or(0);
        if (sound.loop) {
            // Wraps the position into the clip: 2.7 seconds into a 2.5-second loop becomes 0.2. A
            // length of 0 is skipped because fmod by 0 gives NaN.
            if (length > 0) sound.position = std::fmod(sound.position, length);
            return false;
        }
        // The small margin absorbs rounding in the summed frame times: ten steps of 0.1 add up to
        // just under 1, yet must end a one-second clip on the tenth.
        if (sound.position + 1e-9 < length) return false;
        Log::Debug("Audio: " + std::string(AudioChannelName(sound.channel)) + " '" + sound.path + "' ended");
        return true;
    });
}

// Returns the earliest started match. The pointer leads into playing_, so use it before the next
// Start, Stop or Update, which may move or remove entries.
const PlayingSound* HeadlessAudioOutput::Find(AudioChannel channel, std::string_view path) const {
    for (const auto& sound : playing_)
        if (sound.channel == channel && sound.path == path) return &sound;
    return nullptr;
}

}  // namespace engine
