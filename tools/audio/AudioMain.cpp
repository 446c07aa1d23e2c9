// veyra-audio OUT_DIR: synthesises every music loop and sound effect of the demo into
// OUT_DIR/<path>.ogg|.wav (OUT_DIR is usually content/audio). Writes only the clips it owns; the same
// build always writes the same bytes.
// veyra-audio --movie NAME SECONDS OUT.wav: writes the sound track of one of the demo's movies.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <vorbis/vorbisenc.h>

#include "Sounds.h"

namespace {

// Low byte first, as RIFF needs whatever the host's byte order: 0x1234 becomes 34 12. Bits above
// the lowest 16 are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
// Copies exactly four characters and no terminator, so the tag must have at least four.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// 16-bit mono PCM in a RIFF/WAVE file: the game reads its length from the header.
std::vector<std::uint8_t> Wave(const audio::Buffer& b) {
    const auto pcm = b.Pcm16();
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // Counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the
    // data chunk's header, then the samples.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(b.rate()));
    // Bytes per second, from one channel of two bytes: a rate of 22050 gives 44100. The next two
    // fields are the bytes per frame and the bits per sample, so all three change together with
    // the sample format.
    Put32(out, static_cast<std::uint32_t>(b.rate()) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    // The cast keeps the two's complement bits, so -1 is written as FF FF.
    for (std::int16_t s : pcm) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

// Ogg Vorbis through libvorbis' own encoder, with a fixed stream serial so reruns match.
std::vector<std::uint8_t> Vorbis(const audio::Buffer& b, const std::string& title, std::uint32_t serial) {
    std::vector<std::uint8_t> out;
    // Copies a page at once, because its pointers refer to the stream's own storage, which later
    // calls reuse.
    const auto write = [&out](const ogg_page& page) {
        for (long i = 0; i < page.header_len; ++i) out.push_back(page.header[i]);
        for (long i = 0; i < page.body_len; ++i) out.push_back(page.body[i]);
    };
    vorbis_info info;
    vorbis_info_init(&info);
    // Variable bit rate at the encoder's lowest quality, for small files. On failure the result is
    // empty, which WriteFile reports as an error.
    if (vorbis_encode_init_vbr(&info, 1, b.rate(), -0.1f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The mask keeps the serial non-negative as an int.
    ogg_stream_init(&stream, static_cast<int>(serial & 0x7fffffff));
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    // The three headers must go in first and in this order. Flushing them before any sound closes
    // their pages, so that audio data starts on a fresh one.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) write(page);

    // The encoder reads what the game would play: the 16-bit samples, not the doubles behind them.
    const auto pcm = b.Pcm16();
    constexpr std::size_t kChunk = 4096;
    bool done = false;
    // Goes one round beyond the last sample: 10000 samples are sent as 4096, 4096, 1808 and then
    // 0.
    for (std::size_t at = 0; !done;) {
        const std::size_t n = std::min(kChunk, pcm.size() - at);
        if (n > 0) {
            float** in = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            // Scales to the range -1 up to just below 1 that the encoder works in.
            for (std::size_t i = 0; i < n; ++i) in[0][i] = static_cast<float>(pcm[at + i]) / 32768.0f;
        }
        // Also called with 0, which tells the encoder that the input has ended; without it the
        // last blocks would never come out.
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        at += n;
        // Drains all blocks that are ready before more input is given; one chunk can yield none or
        // several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    write(page);
                    if (ogg_page_eos(&page) != 0) done = true;
                }
            }
        }
        // Ends the loop even if no end-of-stream page has come out yet; the flush after it writes
        // whatever is still held back.
        if (n == 0) done = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) write(page);
    // Torn down in reverse order of setup: the block and the analysis state depend on info, so
    // info goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Hashes the clip's path so that each stream's serial depends only on its name and stays the same
// between runs. The product wraps at 32 bits by design, and the cast to an unsigned byte stops
// characters above 127 from being sign-extended.
std::uint32_t Serial(const std::string& path) {
    std::uint32_t h = 2166136261u;  // FNV-1a of the path
    for (char ch : path) h = (h ^ static_cast<std::uint8_t>(ch)) * 16777619u;
    return h;
}

// Treats empty input as a failure, which is how an encoder that returned nothing gets noticed.
bool WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // The error is ignored because a bare file name has no parent to create, and a folder that is
    // really missing makes the open fail anyway.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return !bytes.empty() && static_cast<bool>(stream);
}

}  // namespace

// Returns 0 on success, 1 when a file can't be written and 2 for arguments it can't use.
int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--movie") {
        char* end = nullptr;
        const double seconds = std::strtod(argv[3], &end);
        // Refuses text without a number and trailing characters such as "30s". The range is tested
        // in negated form so that NaN, which strtod accepts, is refused too.
        if (end == argv[3] || *end != '\0' || !(seconds > 0 && seconds <= 600)) {
            std::fprintf(stderr, "veyra-audio: the length must be a number of seconds (0-600], not '%s'\n", argv[3]);
            return 2;
        }
        const audio::Buffer track = audio::MovieTrack(argv[2], seconds);
        // MovieTrack answers an unknown name with an empty buffer.
        if (track.size() == 0) {
            std::fprintf(stderr, "veyra-audio: no sound track for the movie '%s'\n", argv[2]);
            return 2;
        }
        if (!WriteFile(argv[4], Wave(track))) {
            std::fprintf(stderr, "veyra-audio: cannot write %s\n", argv[4]);
            return 1;
        }
        return 0;
    }
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: veyra-audio OUT_DIR\n       veyra-audio --movie NAME SECONDS OUT.wav\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (const audio::Sound& sound : audio::AllSounds()) {
        // The table fixes rate and length; the render function only fills the buffer it is given.
        audio::Buffer buffer(sound.rate, sound.seconds);
        sound.render(buffer);
        const bool ogg = sound.format == audio::Format::OggVorbis;
        const auto bytes = ogg ? Vorbis(buffer, sound.path, Serial(sound.path)) : Wave(buffer);
        // The path holds a folder, as in Music/Title, which WriteFile creates under OUT_DIR.
        const auto file = out / (sound.path + (ogg ? ".ogg" : ".wav"));
        // Stops at the first failure; clips written before it stay on disk.
        if (!WriteFile(file, bytes)) {
            std::fprintf(stderr, "veyra-audio: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s%s %.3f s %zu bytes\n", sound.path.c_str(), ogg ? ".ogg" : ".wav", buffer.seconds(),
                    bytes.size());
    }
    return 0;
}
