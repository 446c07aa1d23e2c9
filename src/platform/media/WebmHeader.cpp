/*
 * Walks the elements of a Matroska file with one forward cursor and gathers a duration, its scale
 * and the picture size of the first video track that has one. The walk is flat: a container is
 * entered by carrying on right after its header, and only the end of the current track entry is
 * remembered. It stops at the first cluster or at an element that does not fit the bytes, and what
 * was gathered by then decides the result.
 */
#include "platform/media/WebmHeader.h"

#include <cstring>

namespace engine {

namespace {

// IDs are written with their length marker still in place, so they compare directly with what
// VarInt(true, ...) returns.
constexpr std::uint32_t kEbml = 0x1A45DFA3, kSegment = 0x18538067, kInfo = 0x1549A966, kTimecodeScale = 0x2AD7B1,
                        kDuration = 0x4489, kTracks = 0x1654AE6B, kTrackEntry = 0xAE, kTrackType = 0x83, kVideo = 0xE0,
                        kPixelWidth = 0xB0, kPixelHeight = 0xBA, kCluster = 0x1F43B675;
// Cannot collide with a real size: the longest form, eight bytes, carries only 56 value bits.
constexpr std::uint64_t kUnknownSize = ~std::uint64_t{0};

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;

    // An element ID keeps its length marker; a size loses it (all ones: unknown).
    bool VarInt(bool keepMarker, std::uint64_t& value) {
        if (at >= bytes.size()) return false;
        const std::uint8_t first = bytes[at];
        // The leading zero bits of the first byte give the length. 0x88 is one byte and, without
        // its marker, the size 8; 0x44 0x89 is two bytes and, with its marker, the ID 0x4489. A
        // first byte of 0 runs the length to 9 and is refused.
        int length = 1;
        while (length <= 8 && !(first & (0x80 >> (length - 1)))) ++length;
        if (length > 8 || at + static_cast<std::size_t>(length) > bytes.size()) return false;
        // For length 8 the mask is 0, so allOnes starts out true and the seven bytes that follow
        // decide it.
        const std::uint8_t mask = static_cast<std::uint8_t>(0xFF >> length);
        value = keepMarker ? first : (first & mask);
        bool allOnes = (first & mask) == mask;
        for (int i = 1; i < length; ++i) {
            value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
            allOnes = allOnes && bytes[at + static_cast<std::size_t>(i)] == 0xFF;
        }
        // The cursor moves only on success; a failed read leaves it where it was.
        at += static_cast<std::size_t>(length);
        if (!keepMarker && allOnes) value = kUnknownSize;
        return true;
    }
    // Big-endian, without moving the cursor or checking bounds: the caller must know that `size`
    // bytes remain. Size 0 gives 0.
    std::uint64_t Unsigned(std::size_t size) const {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size && i < 8; ++i) value = (value << 8) | bytes[at + i];
        return value;
    }
    // Every size but 4 is taken as a double, so the caller lets only 4 and 8 through.
    double Float(std::size_t size) const {
        const std::uint64_t raw = Unsigned(size);
        if (size == 4) {
            const auto bits = static_cast<std::uint32_t>(raw);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        double d;
        std::memcpy(&d, &raw, sizeof d);
        return d;
    }
};

}  // namespace

std::optional<WebmHeader> ReadWebmHeader(std::span<const std::uint8_t> bytes) {
    Reader r{bytes};
    std::uint64_t id = 0, size = 0;
    if (!r.VarInt(true, id) || id != kEbml || !r.VarInt(false, size) || size == kUnknownSize) return std::nullopt;
    r.at += static_cast<std::size_t>(size);
    // The scale is in nanoseconds per tick and stands when the file gives none; the negative
    // duration means none was seen and fails the final check.
    std::uint64_t scale = 1000000;
    double duration = -1;
    int width = 0, height = 0;
    bool inVideoTrack = false;
    std::size_t trackEnd = 0;
    std::int64_t trackWidth = 0, trackHeight = 0;
    // Containers are entered, everything else is read or stepped over, up to the first cluster.
    while (r.at < bytes.size()) {
        // A track is judged once it is over, because its type and its pixel size may come in
        // either order. The first video track with a size wins.
        if (trackEnd && r.at >= trackEnd) {
            if (inVideoTrack && !width && trackWidth > 0 && trackHeight > 0) {
                width = static_cast<int>(trackWidth);
                height = static_cast<int>(trackHeight);
            }
            trackEnd = 0;
            inVideoTrack = false;
        }
        if (!r.VarInt(true, id) || !r.VarInt(false, size)) break;
        if (id == kCluster) break;
        // Their size is not used, so a segment of unknown size is entered like any other.
        if (id == kSegment || id == kInfo || id == kTracks || id == kVideo) continue;
        if (id == kTrackEntry) {
            // The end of a track entry is what closes it, so its size must be known.
            if (size == kUnknownSize) break;
            trackEnd = r.at + static_cast<std::size_t>(size);
            trackWidth = trackHeight = 0;
            continue;
        }
        if (size == kUnknownSize || r.at + size > bytes.size()) break;
        const auto n = static_cast<std::size_t>(size);
        if (id == kTimecodeScale)
            scale = r.Unsigned(n);
        else if (id == kDuration && (n == 4 || n == 8))
            duration = r.Float(n);
        else if (id == kTrackType)
            inVideoTrack = r.Unsigned(n) == 1;
        else if (id == kPixelWidth)
            trackWidth = static_cast<std::int64_t>(r.Unsigned(n));
        else if (id == kPixelHeight)
            trackHeight = static_cast<std::int64_t>(r.Unsigned(n));
        r.at += n;
    }
    // The loop can end with a track still open, when the bytes stop exactly at its end or inside
    // it, so the same judgement is made once more.
    if (trackEnd && inVideoTrack && !width && trackWidth > 0 && trackHeight > 0) {
        width = static_cast<int>(trackWidth);
        height = static_cast<int>(trackHeight);
    }
    // Written as a negation so that a NaN duration is refused too.
    if (!(duration > 0) || !width || !height) return std::nullopt;
    // As libavformat has it: the duration in whole microseconds (truncated), then seconds.
    const auto micros = static_cast<std::int64_t>(duration * static_cast<double>(scale) * 1000 / 1000000);
    // A duration of 2500.5 ticks at the scale 1000000 makes 2500500 microseconds, so 2.5005
    // seconds.
    return WebmHeader{static_cast<double>(micros) / 1000000.0, width, height};
}

}  // namespace engine
