// Sound through the mixer and movies through libav, on small files the tests make themselves.

#include <SDL.h>
#include <SDL_mixer.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstring>
#include <fstream>

#include "frontend/desktop/DisplayFixture.h"
#include "frontend/desktop/MixerAudioOutput.h"
#include "frontend/desktop/MovieDecoder.h"
#include "platform/core/Log.h"
#include "platform/ui/RenderTexture.h"
#include "support/TempDir.h"

namespace veyra::desktop::testing {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of a quiet tone.
std::vector<std::uint8_t> Wav(double seconds) {
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> out;
    const auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    const auto u16 = [&](std::uint16_t v) { out.push_back(static_cast<std::uint8_t>(v)); out.push_back(static_cast<std::uint8_t>(v >> 8)); };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(36 + samples * 2);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 25) % 2 ? 2000 : -2000));
    return out;
}

engine::AudioClip Clip(std::string path, std::vector<std::uint8_t> bytes, std::optional<double> seconds) {
    return {std::move(path), std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), seconds};
}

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

TEST_F(MixerAudioOutputTest, StandInsAndUndecodableClipsKeepTheHeadlessLengths) {
    MixerAudioOutput output;
    const auto standIn = output.Start(Clip("Sfx/Click", {'{', '}'}, 1.0), engine::AudioChannel::Sfx, 1, false);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED) << "a stand-in opens no sound device";
    const auto broken = output.Start(Clip("Sfx/Broken", {'n', 'o', 'p', 'e'}, 1.0), engine::AudioChannel::Sfx, 1, false);
    EXPECT_EQ(output.MixerChannelOf(standIn), -1);
    EXPECT_TRUE(log_.Contains("Audio: 'Sfx/Broken' cannot be decoded"));
    output.Update(0.5);
    EXPECT_TRUE(output.IsPlaying(standIn));
    EXPECT_TRUE(output.IsPlaying(broken));
    output.Update(0.6);
    EXPECT_FALSE(output.IsPlaying(standIn)) << "a one-shot ends when its length has played";
    EXPECT_FALSE(output.IsPlaying(broken));
}

// Writes a Matroska file of MPEG-4 pictures at 10 per second: red for the first half second, then blue.
void WriteMovie(const fs::path& file, int pictures) {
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
    enc->gop_size = 1;
    if (out->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ASSERT_GE(avcodec_open2(enc, codec, nullptr), 0);
    avcodec_parameters_from_context(stream->codecpar, enc);
    stream->time_base = enc->time_base;
    ASSERT_GE(avio_open(&out->pb, file.c_str(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(out, nullptr), 0);
    AVFrame* frame = av_frame_alloc();
    frame->format = enc->pix_fmt;
    frame->width = enc->width;
    frame->height = enc->height;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    const auto drain = [&] {
        while (avcodec_receive_packet(enc, packet) == 0) {
            av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(out, packet);
        }
    };
    for (int i = 0; i < pictures; ++i) {
        av_frame_make_writable(frame);
        const bool red = i < 5;
        std::memset(frame->data[0], red ? 81 : 41, static_cast<std::size_t>(frame->linesize[0] * 48));
        std::memset(frame->data[1], red ? 90 : 240, static_cast<std::size_t>(frame->linesize[1] * 24));
        std::memset(frame->data[2], red ? 240 : 110, static_cast<std::size_t>(frame->linesize[2] * 24));
        frame->pts = i;
        avcodec_send_frame(enc, frame);
        drain();
    }
    avcodec_send_frame(enc, nullptr);
    drain();
    av_write_trailer(out);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&enc);
    avio_closep(&out->pb);
    avformat_free_context(out);
}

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

TEST_F(MovieDecoderTest, PicturesFollowGameTimeAndTheDescriptionDecidesTheEnd) {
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
    decoder.Update(0.31);
    EXPECT_FALSE(decoder.IsPlaying());
    EXPECT_DOUBLE_EQ(decoder.position(), 1.5);
}

TEST_F(MovieDecoderTest, StopEndsTheMovieAtOnce) {
    WriteMovie(content_ / "movies" / "Clip.mkv", 10);
    MovieDecoder decoder(content_.path().string());
    ASSERT_TRUE(decoder.Start({.name = "Clip", .file = content_ / "movies" / "Clip.mkv", .seconds = 5, .width = 64, .height = 48}));
    decoder.Update(0.2);
    decoder.Stop();
    EXPECT_FALSE(decoder.IsPlaying());
}

TEST_F(MovieDecoderTest, WithoutAPlayableFileTheStandInPicturePlaysForTheStatedLength) {
    std::ofstream(content_ / "movies" / "Broken.mp4") << "not a movie";
    const struct {
        const char* name;
    } cases[] = {{"Missing"}, {"Broken"}, {"../outside"}};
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

}  // namespace
}  // namespace veyra::desktop::testing
