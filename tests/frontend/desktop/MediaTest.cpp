// Sound through the mixer and movies through libav, on small files the tests make themselves.

#include <SDL.h>
#include <SDL_mixer.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>

#include "frontend/desktop/DisplayFixture.h"
#include "frontend/desktop/MixerAudioOutput.h"
#include "frontend/desktop/MovieDecoder.h"
#include "frontend/desktop/MovieFiles.h"
#include "frontend/desktop/MovieSound.h"
#include "platform/core/Log.h"
#include "platform/ui/RenderTexture.h"
#include "support/TempDir.h"

namespace veyra::desktop::testing {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of a quiet tone.
std::vector<std::uint8_t> Wav(double seconds) {
    const std::uint32_t rate = 22050;
    // The count is cut down to a whole number: Wav(0.05) asks for 1102.5 samples and gets 1102.
    // Both sizes in the header come from this count, so they agree with the samples written at the
    // end.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> out;
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the first 8 bytes of the file. WAVE (4), the format chunk (24) and
    // the data chunk's head (8) make the 36. Wav(2) has 44100 samples, so 88236 is written and the
    // vector ends up 88244 bytes long.
    u32(36 + samples * 2);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(samples * 2);
    // The sign flips after 25 samples, a period of 50, which gives a square wave of 22050 / 50 =
    // 441 Hz. The cast keeps the two's complement bits: -2000 becomes 0xF830 and is written as 30
    // F8.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 25) % 2 ? 2000 : -2000));
    return out;
}

// The bytes move into a shared read-only buffer that the clip keeps alive. `bytes` is taken by
// value, so a caller that passes a named vector, as the Ogg test does, can use it again for the
// next clip.
engine::AudioClip Clip(std::string path, std::vector<std::uint8_t> bytes, std::optional<double> seconds) {
    return {std::move(path), std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), seconds};
}

// The sound device belongs to the whole process, not to one output object, so it is closed after
// each test. Without that, a test that expects a closed device would depend on which test ran
// before it.
class MixerAudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureDisplay();  // sets the silent driver
    }
    void TearDown() override { MixerAudioOutput::CloseDevice(); }
    engine::LogCapture log_;
};

TEST_F(MixerAudioOutputTest, ADecodableClipPlaysOnAMixerChannelAtTheServicesVolume) {
    MixerAudioOutput output;
    const auto id = output.Start(Clip("Music/Tone", Wav(2), 2.0), engine::AudioChannel::Bgm, 0.5f, true);
    ASSERT_TRUE(MixerAudioOutput::OpenDevice()) << "the first clip with sound opened the device";
    EXPECT_TRUE(output.IsPlaying(id));
    EXPECT_GE(output.MixerChannelOf(id), 0);
    // The mixer's scale ends at 128, so 0.5 must arrive as 64 and the later 0.25 as 32. The NaN
    // further down has no place on that scale and has to come out as silence.
    EXPECT_EQ(output.MixerVolumeOf(id), 64);
    output.SetVolume(id, 0.25f);
    EXPECT_EQ(output.MixerVolumeOf(id), 32) << "a fade step reaches the mixer";
    output.SetVolume(id, std::nanf(""));
    EXPECT_EQ(output.MixerVolumeOf(id), 0);
    output.Stop(id);
    EXPECT_FALSE(output.IsPlaying(id));
    EXPECT_EQ(output.MixerChannelOf(id), -1);
    EXPECT_TRUE(log_.Contains("Audio: play BGM 'Music/Tone' at volume 0.50 (loop)")) << "the headless log line is kept";
    EXPECT_TRUE(log_.Contains("Audio: stop BGM 'Music/Tone'"));
}

// The demo's title music: an Ogg Vorbis file, decoded off the frame that starts it.
std::vector<std::uint8_t> TitleMusic() {
    // Without the variable the path is relative to the working directory. A file that cannot be
    // opened yields an empty vector rather than an error, so the caller checks for that before
    // using it.
    const fs::path file = fs::path(std::getenv("VEYRA_SOURCE_DIR") ? std::getenv("VEYRA_SOURCE_DIR") : ".") /
                          "content" / "audio" / "Music" / "Title.ogg";
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(MixerAudioOutputTest, CompressedMusicIsHeardOnceDecodedAndCountsAsPlayingMeanwhile) {
    std::vector<std::uint8_t> ogg = TitleMusic();
    ASSERT_FALSE(ogg.empty()) << "run from the source tree or set VEYRA_SOURCE_DIR";
    MixerAudioOutput output;
    // No length is given, so the output cannot fall back on a stated one. Until the decoding is
    // done the clip has an id but no mixer channel, and the two must be told apart.
    const auto id = output.Start(Clip("Music/Title", ogg, std::nullopt), engine::AudioChannel::Bgm, 0.5f, true);
    EXPECT_TRUE(output.IsPlaying(id)) << "the service must not see the music end while it decodes";
    output.SetVolume(id, 0.25f);
    // Real time has to pass for the decoding and Update has to run for the result to be picked up,
    // so the loop does both. It leaves as soon as a channel is assigned and gives up after 600
    // rounds, at least 3 seconds.
    for (int frame = 0; frame < 600 && output.MixerChannelOf(id) < 0; ++frame) {
        SDL_Delay(5);
        output.Update(1.0 / 60.0);
    }
    ASSERT_GE(output.MixerChannelOf(id), 0) << "the decoded music starts on a frame after it is ready";
    EXPECT_EQ(output.MixerVolumeOf(id), 32) << "a volume set while decoding is the one heard";
    EXPECT_TRUE(output.IsPlaying(id));

    // Stopped before a single Update, so the decoding cannot have been picked up yet. The 200
    // rounds after it give a late result at least 0.4 seconds to turn up and wrongly claim a
    // channel.
    const auto stopped = output.Start(Clip("Music/Other", ogg, std::nullopt), engine::AudioChannel::Bgm, 1, true);
    output.Stop(stopped);
    for (int frame = 0; frame < 200; ++frame) {
        SDL_Delay(2);
        output.Update(1.0 / 60.0);
    }
    EXPECT_EQ(output.MixerChannelOf(stopped), -1) << "music stopped before it was decoded is never heard";
    EXPECT_FALSE(output.IsPlaying(stopped));

    const auto broken = output.Start(Clip("Music/Broken", {'O', 'g', 'g', 'S', 0, 1, 2}, std::nullopt),
                                     engine::AudioChannel::Bgm, 1, true);
    for (int frame = 0; frame < 200 && !log_.Contains("Audio: 'Music/Broken' cannot be decoded"); ++frame) {
        SDL_Delay(2);
        output.Update(1.0 / 60.0);
    }
    EXPECT_TRUE(log_.Contains("Audio: 'Music/Broken' cannot be decoded")) << "the warning still names the clip";
    EXPECT_EQ(output.MixerChannelOf(broken), -1);
}

TEST_F(MixerAudioOutputTest, StandInsAndUndecodableClipsKeepTheHeadlessLengths) {
    MixerAudioOutput output;
    const auto standIn = output.Start(Clip("Sfx/Click", {'{', '}'}, 1.0), engine::AudioChannel::Sfx, 1, false);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED) << "a stand-in opens no sound device";
    const auto broken =
        output.Start(Clip("Sfx/Broken", {'n', 'o', 'p', 'e'}, 1.0), engine::AudioChannel::Sfx, 1, false);
    EXPECT_EQ(output.MixerChannelOf(standIn), -1);
    EXPECT_TRUE(log_.Contains("Audio: 'Sfx/Broken' cannot be decoded"));
    // Neither clip has a mixer channel to ask, so their end is counted from the time given to
    // Update. After 0.5 the stated second is not over; after 0.5 + 0.6 = 1.1 it is.
    output.Update(0.5);
    EXPECT_TRUE(output.IsPlaying(standIn));
    EXPECT_TRUE(output.IsPlaying(broken));
    output.Update(0.6);
    EXPECT_FALSE(output.IsPlaying(standIn)) << "a one-shot ends when its length has played";
    EXPECT_FALSE(output.IsPlaying(broken));
}

// A scripted run steps game time far faster than the mixer plays: a story waiting for a sound
// (`@sfx … wait:true`) must go on when the clip's length has passed in game time, as headless,
// and the sound must not go on playing past it. A played run keeps the mixer's word.
TEST_F(MixerAudioOutputTest, InAScriptedRunAClipEndsWithItsLengthInGameTime) {
    for (const bool scripted : {true, false}) {
        SCOPED_TRACE(scripted ? "scripted" : "played");
        MixerAudioOutput output(scripted);
        const auto id = output.Start(Clip("Sfx/Tone", Wav(1.0), 1.0), engine::AudioChannel::Sfx, 1, false);
        ASSERT_GE(output.MixerChannelOf(id), 0);
        // There is no delay between the updates, so the mixer has hardly begun the tone when 1.1
        // seconds of game time have gone by. Only the constructor's flag decides whether that ends
        // the clip.
        output.Update(0.5);
        EXPECT_TRUE(output.IsPlaying(id));
        output.Update(0.6);  // the second has passed in game time, not in real time
        EXPECT_EQ(output.IsPlaying(id), !scripted);
        EXPECT_EQ(output.MixerChannelOf(id) >= 0, !scripted) << "the mixer's channel is stopped with it";
        output.Stop(id);
    }
}

// Writes a Matroska file of MPEG-4 pictures at 10 per second: red for the first half second, then
// blue; with `tone`, a sound track of a 440 Hz tone (mono, 16-bit PCM) as long as the pictures.
void WriteMovie(const fs::path& file, int pictures, bool tone = false) {
    // The ASSERT macros leave the function they stand in, which is why this one must return void.
    // Each `ASSERT_GE` on a libav call works because these calls report failure as a negative
    // number.
    AVFormatContext* out = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&out, nullptr, "matroska", file.c_str()), 0);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    ASSERT_TRUE(codec);
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVCodecContext* enc = avcodec_alloc_context3(codec);
    enc->width = 64;
    enc->height = 48;
    enc->time_base = {1, 10};
    enc->framerate = {10, 1};
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    // A group of one picture makes each a key frame, so none depends on the one before it.
    enc->gop_size = 1;
    // The flag must be set before the encoder is opened. The codec's header then goes into the
    // encoder's extradata instead of the packets, and copying the parameters after opening carries
    // it to the stream, where the container wants it.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ASSERT_GE(avcodec_open2(enc, codec, nullptr), 0);
    avcodec_parameters_from_context(stream->codecpar, enc);
    // This is only a request: writing the file header may replace the stream's time base, and
    // Matroska counts in milliseconds. Packets are therefore rescaled before they are written;
    // picture 3, at 3/10 of a second, becomes 300.
    stream->time_base = enc->time_base;
    AVStream* soundStream = nullptr;
    AVCodecContext* soundEnc = nullptr;
    constexpr int kRate = 22050;
    if (tone) {
        const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        ASSERT_TRUE(pcm);
        soundStream = avformat_new_stream(out, nullptr);
        soundEnc = avcodec_alloc_context3(pcm);
        soundEnc->sample_rate = kRate;
        soundEnc->sample_fmt = AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&soundEnc->ch_layout, 1);
        soundEnc->time_base = {1, kRate};
        ASSERT_GE(avcodec_open2(soundEnc, pcm, nullptr), 0);
        avcodec_parameters_from_context(soundStream->codecpar, soundEnc);
        soundStream->time_base = soundEnc->time_base;
    }
    ASSERT_GE(avio_open(&out->pb, file.c_str(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(out, nullptr), 0);
    AVFrame* samples = nullptr;
    if (tone) {
        samples = av_frame_alloc();
        samples->format = AV_SAMPLE_FMT_S16;
        samples->sample_rate = kRate;
        // One sound frame lasts as long as one picture: 22050 / 10 = 2205 samples, a tenth of a
        // second. Twenty pictures therefore carry 44100 samples, exactly two seconds.
        samples->nb_samples = kRate / 10;
        av_channel_layout_default(&samples->ch_layout, 1);
        av_frame_get_buffer(samples, 0);
    }
    AVFrame* frame = av_frame_alloc();
    frame->format = enc->pix_fmt;
    frame->width = enc->width;
    frame->height = enc->height;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    // Takes packets until the encoder reports that it wants more input or has finished. Writing a
    // packet hands its data to the muxer and leaves the packet blank, so the same one can serve
    // again.
    const auto drain = [&] {
        while (avcodec_receive_packet(enc, packet) == 0) {
            av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(out, packet);
        }
    };
    for (int i = 0; i < pictures; ++i) {
        // The encoder may still hold a reference to the previous picture's buffer. This gives the
        // frame a buffer of its own if so; filling a shared one would change a picture already
        // sent.
        av_frame_make_writable(frame);
        const bool red = i < 5;
        // Planar YUV 4:2:0: one full-size brightness plane of 48 rows, then two colour planes at
        // half height, 24 rows each. The fill covers `linesize`, which may be wider than the
        // picture because rows are padded.
        std::memset(frame->data[0], red ? 81 : 41, static_cast<std::size_t>(frame->linesize[0] * 48));
        std::memset(frame->data[1], red ? 90 : 240, static_cast<std::size_t>(frame->linesize[1] * 24));
        std::memset(frame->data[2], red ? 240 : 110, static_cast<std::size_t>(frame->linesize[2] * 24));
        frame->pts = i;
        avcodec_send_frame(enc, frame);
        drain();
        if (tone) {
            av_frame_make_writable(samples);
            auto* pcm = reinterpret_cast<std::int16_t*>(samples->data[0]);
            for (int k = 0; k < samples->nb_samples; ++k) {
                // Time runs on from the first sample of the movie, not of this frame, so the sine
                // has no jump where two frames meet. Frame 1 begins at 2205 / 22050 = 0.1 seconds.
                const double t = static_cast<double>(i * samples->nb_samples + k) / kRate;
                pcm[k] = static_cast<std::int16_t>(12000 * std::sin(2 * 3.14159265358979 * 440 * t));
            }
            samples->pts = static_cast<std::int64_t>(i) * samples->nb_samples;
            avcodec_send_frame(soundEnc, samples);
            while (avcodec_receive_packet(soundEnc, packet) == 0) {
                av_packet_rescale_ts(packet, soundEnc->time_base, soundStream->time_base);
                packet->stream_index = soundStream->index;
                av_interleaved_write_frame(out, packet);
            }
        }
    }
    // A null frame tells the picture encoder that no more will come, and the second drain fetches
    // what it held back. It must happen before the trailer, after which nothing more can be
    // written.
    avcodec_send_frame(enc, nullptr);
    drain();
    av_write_trailer(out);
    if (samples) av_frame_free(&samples);
    if (soundEnc) avcodec_free_context(&soundEnc);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&enc);
    // The output must be closed while the context still exists, since the context holds the
    // pointer to it, and after the trailer, which is still written through it.
    avio_closep(&out->pb);
    avformat_free_context(out);
}

// Reads the pixel at row height / 2, column width / 2; at 128 × 96 that is index 48 * 128 + 64 =
// 6208. A null texture or one of another kind gives a default colour, which the callers' checks
// for a strong red or blue then reject.
engine::Color32 Centre(const std::shared_ptr<engine::Texture>& texture) {
    auto* target = dynamic_cast<engine::RenderTexture*>(texture.get());
    if (!target) return {};
    return target->pixels()[static_cast<std::size_t>(target->height() / 2 * target->width() + target->width() / 2)];
}

class MovieDecoderTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(content_ / "movies"); }
    engine::testing::TempDir content_;
    engine::LogCapture log_;
};

// Both movie decoders (libav here, the browser's in the browser build) find a movie's file this way.
TEST_F(MovieDecoderTest, AMoviesFileIsTheNamedOneOrTheFirstExtensionFoundInsideTheMoviesFolder) {
    std::ofstream(content_ / "movies" / "Clip.webm") << "x";
    std::ofstream(content_ / "movies" / "Clip.mkv") << "x";
    // This file really exists, one level above the movies folder. The names that climb out with
    // `..` both lead to it, so their empty results come from the rule about the folder and not
    // from a missing file.
    std::ofstream(content_ / "Outside.webm") << "x";
    fs::create_directories(content_ / "movies" / "Clip.mp4");  // a folder is not a movie
    const std::string root = content_.path().string();
    const auto movies = fs::weakly_canonical(content_ / "movies");
    const auto movie = [](std::string name, fs::path file = {}) {
        engine::MovieDescription m;
        m.name = std::move(name);
        m.file = std::move(file);
        return m;
    };
    struct Case {
        engine::MovieDescription movie;
        fs::path expected;
    };
    // The first case skips the folder Clip.mp4 although its extension is listed first, and takes
    // the .webm. In the second, a file given outright is returned as it stands, with no search and
    // no need to exist.
    const Case cases[] = {
        {movie("Clip"), movies / "Clip.webm"},
        {movie("Clip", "/elsewhere/Named.ogv"), "/elsewhere/Named.ogv"},
        {movie("Missing"), {}},
        {movie("../Outside"), {}},
        {movie("sub/../../Outside"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindMovieVideo(root, c.movie, {".mp4", ".webm", ".mkv"}), c.expected) << c.movie.name;
    EXPECT_EQ(FindMovieVideo(root, movie("Clip"), {".mkv", ".webm"}), movies / "Clip.mkv")
        << "the list's order decides";
}

// What comes back is a function to be called for the volume, not a number, hence the second pair
// of brackets. An empty source must still give something callable.
TEST(MovieVolumeTest, AGivenVolumeIsUsedAndWithoutAServiceTheSoundIsFull) {
    EXPECT_EQ(MovieVolume([] { return 0.25f; })(), 0.25f);
    EXPECT_EQ(MovieVolume({})(), 1.0f);
}

TEST_F(MovieDecoderTest, PicturesFollowGameTimeAndTheDescriptionDecidesTheEnd) {
    // Ten pictures last one second, while the description below says 1.5. The gap between the two
    // is what shows which of them ends the movie.
    WriteMovie(content_ / "movies" / "Clip.mkv", 10);
    MovieDecoder decoder(content_.path().string());
    const auto texture = decoder.Start({.name = "Clip", .file = {}, .seconds = 1.5, .width = 128, .height = 96});
    ASSERT_TRUE(texture);
    ASSERT_TRUE(decoder.decoding()) << "the file was found and opened";
    EXPECT_EQ(texture->width(), 128) << "scaled into the described size";
    const auto first = Centre(texture);
    EXPECT_GT(first.r, 200);
    EXPECT_LT(first.b, 60);
    const auto updates = texture->updateCount();

    decoder.Update(0.3);
    EXPECT_GT(Centre(texture).r, 200) << "still in the red half";
    decoder.Update(0.4);  // 0.7 s
    EXPECT_GT(Centre(texture).b, 200) << "the blue pictures have come";
    EXPECT_LT(Centre(texture).r, 60);
    EXPECT_GT(texture->updateCount(), updates) << "each new picture is marked for upload";
    EXPECT_TRUE(decoder.IsPlaying());

    decoder.Update(0.5);  // 1.2 s: the file has ended, the description has not
    EXPECT_TRUE(decoder.IsPlaying()) << "the last picture holds until the stated length";
    // The steps add up to 0.3 + 0.4 + 0.5 + 0.31 = 1.51. The spare hundredth keeps rounding from
    // leaving the sum just short, and the position must still stop at 1.5 rather than run past it.
    decoder.Update(0.31);
    EXPECT_FALSE(decoder.IsPlaying());
    EXPECT_DOUBLE_EQ(decoder.position(), 1.5);
}

TEST_F(MovieDecoderTest, StopEndsTheMovieAtOnce) {
    WriteMovie(content_ / "movies" / "Clip.mkv", 10);
    MovieDecoder decoder(content_.path().string());
    // Five seconds are described and only 0.2 are played, so the end seen below can come from
    // nothing but Stop.
    ASSERT_TRUE(decoder.Start(
        {.name = "Clip", .file = content_ / "movies" / "Clip.mkv", .seconds = 5, .width = 64, .height = 48}));
    decoder.Update(0.2);
    decoder.Stop();
    EXPECT_FALSE(decoder.IsPlaying());
}

TEST_F(MovieDecoderTest, WithoutAPlayableFileTheStandInPicturePlaysForTheStatedLength) {
    std::ofstream(content_ / "movies" / "Broken.mp4") << "not a movie";
    const struct { const char* name; } cases[] = {{"Missing"}, {"Broken"}, {"../outside"}};
    for (const auto& c : cases) {
        MovieDecoder decoder(content_.path().string());
        const auto texture = decoder.Start({.name = c.name, .file = {}, .seconds = 0.5, .width = 32, .height = 16});
        ASSERT_TRUE(texture) << c.name;
        EXPECT_FALSE(decoder.decoding()) << c.name;
        EXPECT_EQ(Centre(texture).r, 32) << c.name << ": the headless test picture";
        decoder.Update(0.6);
        EXPECT_FALSE(decoder.IsPlaying()) << c.name;
    }
    EXPECT_TRUE(log_.Contains("Broken.mp4' cannot be played"));
}

// The sound track, as heard: a post-mix hook sees what the device is given.
std::atomic<int> g_outputPeak{0};
// The mixer calls this on its audio thread, which is why the peak is atomic. `length` counts
// bytes, so half of it is the number of 16-bit samples. Widening to int before taking the absolute
// value lets -32768 become 32768.
void Listen(void*, Uint8* stream, int length) {
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    int peak = 0;
    for (int i = 0; i < length / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    g_outputPeak = std::max(g_outputPeak.load(), peak);
}

class MovieSoundTest : public MovieDecoderTest {
protected:
    void SetUp() override {
        MovieDecoderTest::SetUp();
        (void)EnsureDisplay();  // the silent sound driver, which still runs the mixer in real time
        WriteMovie(content_ / "movies" / "Tone.mkv", 20, true);
    }
    void TearDown() override {
        // The hook is taken off before the device closes, and only if a device is open. The next
        // test then starts without a leftover listener.
        if (MixerAudioOutput::DeviceOpen()) Mix_SetPostMix(nullptr, nullptr);
        MixerAudioOutput::CloseDevice();
    }
    // Plays `seconds` of game time in 20 ms frames, each taking its real time.
    static void Play(MovieDecoder& decoder, double seconds) {
        // The small allowance stops rounding in the repeated addition from adding a frame: 0.4
        // seconds are 20 frames and 0.1 are 5. The delay is needed because the mixer takes samples
        // in real time, whatever Update is told.
        for (double t = 0; t < seconds - 1e-9; t += 0.02) {
            decoder.Update(0.02);
            SDL_Delay(20);
        }
    }
    engine::MovieDescription Tone(double seconds = 2) const {
        return {
            .name = "Tone", .file = content_ / "movies" / "Tone.mkv", .seconds = seconds, .width = 64, .height = 48};
    }
};

TEST_F(MovieSoundTest, TheSoundTrackReachesTheOutputAtTheVolumeAndStopsWithTheMovie) {
    // The decoder gets a function that reads this variable by reference, so assigning to it later
    // changes the volume of the running movie without another call.
    float volume = 0.5f;
    MovieDecoder decoder(content_.path().string(), [&] { return volume; });
    ASSERT_TRUE(decoder.Start(Tone()));
    ASSERT_TRUE(decoder.sound()) << "the file's sound track was opened";
    ASSERT_TRUE(MixerAudioOutput::DeviceOpen());
    // The hook needs an open device, and it is the movie's start that opens it. Clearing the peak
    // afterwards makes sure that only sound from this run is counted.
    Mix_SetPostMix(&Listen, nullptr);
    g_outputPeak = 0;
    Play(decoder, 0.4);
    EXPECT_TRUE(decoder.sound()->channelPlaying());
    EXPECT_GT(decoder.sound()->framesHeard(), 0u) << "the mixer took the movie's samples";
    // The tone was written with a peak of 12000, so half of that is asked for before the volume is
    // applied. At volume 0.5 the device must then get over 3000; the limit of 9000 rules out the
    // file's peak passing through unchanged.
    EXPECT_GT(decoder.sound()->loudest(), 6000) << "the tone (spread over both sides), not silence";
    EXPECT_GT(g_outputPeak.load(), 3000) << "and the device was given them, at half volume";
    EXPECT_LT(g_outputPeak.load(), 9000);
    EXPECT_EQ(Mix_Volume(MixerAudioOutput::kMovieChannel, -1), 64);
    volume = 0;
    decoder.Update(0.02);
    EXPECT_EQ(Mix_Volume(MixerAudioOutput::kMovieChannel, -1), 0) << "a volume change is heard in the next frame";

    decoder.Stop();
    EXPECT_FALSE(decoder.sound()->channelPlaying());
    EXPECT_EQ(Mix_Playing(MixerAudioOutput::kMovieChannel), 0) << "a skip silences the sound at once";
    // The count is read after Stop and again 100 ms later. Were the channel still running, the
    // mixer would have taken more samples in that time.
    const auto heard = decoder.sound()->framesHeard();
    SDL_Delay(100);
    EXPECT_EQ(decoder.sound()->framesHeard(), heard);
}

TEST_F(MovieSoundTest, TheSoundEndsWithTheDescribedLengthAndKeepsInStepWithGameTime) {
    MovieDecoder decoder(content_.path().string(), [] { return 1.0f; });
    ASSERT_TRUE(decoder.Start(Tone(1.2)));
    ASSERT_TRUE(decoder.sound());
    Play(decoder, 0.1);
    // A frame far longer than real time (a scripted run, a stalled window): what is now past is
    // dropped rather than heard late.
    decoder.Update(0.8);
    // Game time is now 0.1 + 0.8 = 0.9 seconds while real time has moved on by only about 0.1. The
    // sound must have jumped ahead to near 0.9, and may lead it by a quarter of a second at most,
    // up to 1.15.
    EXPECT_GE(decoder.sound()->heardUntil(), 0.75);
    EXPECT_LE(decoder.sound()->heardUntil(), 0.9 + 0.25) << "never more than a lead ahead of the pictures";
    Play(decoder, 0.4);  // past the described 1.2 s
    EXPECT_FALSE(decoder.IsPlaying());
    EXPECT_EQ(Mix_Playing(MixerAudioOutput::kMovieChannel), 0) << "the sound ends with the movie";
}

TEST_F(MovieSoundTest, AnotherMovieOrAClipNeverSharesTheMoviesChannel) {
    MovieDecoder decoder(content_.path().string(), [] { return 1.0f; });
    ASSERT_TRUE(decoder.Start(Tone()));
    Play(decoder, 0.1);
    MixerAudioOutput output;
    // The movie is already playing when the clip asks for a channel, which is the moment at which
    // a mixer left to choose freely could hand out the movie's own.
    const auto id = output.Start(Clip("Sfx/Tone", Wav(1), 1.0), engine::AudioChannel::Sfx, 1, false);
    EXPECT_NE(output.MixerChannelOf(id), MixerAudioOutput::kMovieChannel);
    EXPECT_TRUE(decoder.sound()->channelPlaying()) << "the clip did not cut the movie's sound";
    // A movie started over the one playing replaces its sound.
    ASSERT_TRUE(decoder.Start(Tone()));
    Play(decoder, 0.1);
    EXPECT_TRUE(decoder.sound()->channelPlaying());
}

TEST_F(MixerAudioOutputTest, TheDeviceSleepsWhenNothingPlaysAndWakesForTheNextClip) {
    MixerAudioOutput output;
    const auto id = output.Start(Clip("Sfx/Tone", Wav(0.05), 0.05), engine::AudioChannel::Sfx, 1, false);
    ASSERT_TRUE(MixerAudioOutput::DeviceOpen());
    EXPECT_FALSE(MixerAudioOutput::DevicePaused());
    output.Stop(id);
    // The device is looked at after an Update that follows the Stop, when nothing is left to play.
    // Waking is stricter: the Start below must do it by itself, with no Update in between.
    output.Update(0.1);
    EXPECT_TRUE(MixerAudioOutput::DevicePaused()) << "silence lets the mixer's thread sleep";
    (void)output.Start(Clip("Sfx/Tone", Wav(0.05), 0.05), engine::AudioChannel::Sfx, 1, false);
    EXPECT_FALSE(MixerAudioOutput::DevicePaused());
}

}  // namespace
}  // namespace veyra::desktop::testing
