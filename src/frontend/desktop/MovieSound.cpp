/*
 * Turns a movie's sound packets into samples the mixer can play, and keeps them in step with the
 * movie. On the main thread Feed decodes and Append converts into buffer_; on the mixer's thread
 * Fill copies from it, with lock_ between them. Two counts of sample frames since the movie's
 * start steer this: Hungry compares decodedFrames_ with the position to ask for more, and Sync
 * compares heardFrames_ with it to drop what is late. The first Sync starts the channel, and Stop
 * is final.
 */
#include "frontend/desktop/MovieSound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "frontend/desktop/LibAv.h"
#include "frontend/desktop/MixerAudioOutput.h"
#include "platform/core/Log.h"

namespace veyra::desktop {

namespace {

// How far ahead of the movie's position sound is decoded, and how far behind it may fall before
// the late part is dropped.
constexpr double kLead = 0.25;
constexpr double kLateness = 0.1;
// Silence put before a track whose first sound comes late, at most this long.
constexpr double kMaxLeadingSilence = 10;

}  // namespace

std::unique_ptr<MovieSound> MovieSound::Open(AVFormatContext* format, const std::string& name) {
    const AVCodec* decoder = nullptr;
    const int stream = Av().av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return nullptr;  // a silent movie
    if (!MixerAudioOutput::OpenDevice()) return nullptr;
    int rate = 0, channels = 0;
    Uint16 sdlFormat = 0;
    // Asks what the device really opened with, since the samples must match that and not what was
    // requested.
    if (Mix_QuerySpec(&rate, &sdlFormat, &channels) == 0 || rate <= 0 || channels <= 0) return nullptr;
    std::unique_ptr<MovieSound> sound(new MovieSound());
    // Returning through this destroys the half-built sound, whose destructor frees only what was
    // set.
    const auto fail = [&](const std::string& why) {
        engine::Log::Warning("Movie: the sound of '" + name + "' cannot be played: " + why +
                             "; the movie plays silent");
        return nullptr;
    };
    AVSampleFormat outFormat = AV_SAMPLE_FMT_NONE;
    // Fill measures loudness in just these two formats, so another one would need work there too.
    if (sdlFormat == AUDIO_S16SYS) outFormat = AV_SAMPLE_FMT_S16;
    if (sdlFormat == AUDIO_F32SYS) outFormat = AV_SAMPLE_FMT_FLT;
    if (outFormat == AV_SAMPLE_FMT_NONE) return fail("the sound device's sample format is not supported");
    sound->stream_ = stream;
    sound->rate_ = rate;
    sound->channels_ = channels;
    sound->floatSamples_ = outFormat == AV_SAMPLE_FMT_FLT;
    // One sample for each channel: 4 bytes for 16-bit stereo, 8 for float stereo.
    sound->bytesPerFrame_ = channels * Av().av_get_bytes_per_sample(outFormat);

    sound->codec_ = Av().avcodec_alloc_context3(decoder);
    if (!sound->codec_) return fail("out of memory");
    if (Av().avcodec_parameters_to_context(sound->codec_, format->streams[stream]->codecpar) < 0)
        return fail("bad stream parameters");
    sound->codec_->thread_count = 1;
    // Append needs this to turn the first frame's timestamp into seconds.
    sound->codec_->pkt_timebase = format->streams[stream]->time_base;
    if (Av().avcodec_open2(sound->codec_, decoder, nullptr) < 0) return fail("no decoder");

    AVChannelLayout outLayout;
    Av().av_channel_layout_default(&outLayout, channels);
    AVChannelLayout inLayout;
    // A stream may give only a channel count, or none; the resampler needs a real layout, so the
    // usual one for that count is taken, with at least one channel.
    if (sound->codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || sound->codec_->ch_layout.nb_channels <= 0)
        Av().av_channel_layout_default(&inLayout, std::max(1, sound->codec_->ch_layout.nb_channels));
    else
        Av().av_channel_layout_copy(&inLayout, &sound->codec_->ch_layout);
    const int made = Av().swr_alloc_set_opts2(&sound->resampler_, &outLayout, outFormat, rate, &inLayout,
                                              sound->codec_->sample_fmt, sound->codec_->sample_rate, 0, nullptr);
    Av().av_channel_layout_uninit(&inLayout);
    Av().av_channel_layout_uninit(&outLayout);
    if (made < 0 || !sound->resampler_ || Av().swr_init(sound->resampler_) < 0) return fail("no resampler");
    sound->frame_ = Av().av_frame_alloc();
    // A silent looped chunk carries the channel; Fill writes the movie's samples over it, and the
    // mixer then applies the channel's volume as for any clip.
    sound->silence_.assign(static_cast<std::size_t>(sound->bytesPerFrame_) * 1024, 0);
    // The chunk points into silence_ without copying it, so that vector must not be resized or
    // freed while the carrier exists.
    sound->carrier_ = Mix_QuickLoad_RAW(sound->silence_.data(), static_cast<Uint32>(sound->silence_.size()));
    if (!sound->frame_ || !sound->carrier_) return fail("out of memory");
    return sound;
}

MovieSound::~MovieSound() {
    // Must come first: the mixer may still be playing carrier_ and calling Fill on this object.
    Stop();
    if (carrier_) Mix_FreeChunk(carrier_);
    if (resampler_) Av().swr_free(&resampler_);
    if (frame_) Av().av_frame_free(&frame_);
    if (codec_) Av().avcodec_free_context(&codec_);
}

bool MovieSound::Hungry(double position) const {
    if (drained_ || stopped_) return false;
    const std::lock_guard guard(lock_);
    // At position 2 s and 48000 Hz this asks for packets until 108000 frames (2.25 s) are decoded.
    // After draining the answer is false, which ends the caller's read loop.
    return static_cast<double>(decodedFrames_) < (position + kLead) * rate_;
}

void MovieSound::Feed(const AVPacket* packet) {
    if (drained_ || stopped_) return;
    // A null packet goes on even if the send fails, so that drained_ gets set.
    if (Av().avcodec_send_packet(codec_, packet) < 0 && packet) return;  // a damaged packet is skipped
    if (!packet) drained_ = true;
    while (Av().avcodec_receive_frame(codec_, frame_) == 0) {
        Append(*frame_);
        Av().av_frame_unref(frame_);
    }
}

// Converts one decoded frame to the device's format and queues it. The first frame also fixes
// where the track begins.
void MovieSound::Append(const AVFrame& frame) {
    if (!timed_) {
        timed_ = true;
        // A track whose sound starts late is preceded by silence, so it stays where the file puts it.
        const std::int64_t pts =
            frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
        if (pts != AV_NOPTS_VALUE && pts > 0) {
            const double start = std::min(kMaxLeadingSilence, static_cast<double>(pts) * av_q2d(codec_->pkt_timebase));
            // A first timestamp of 24000 at a time base of 1/48000 is 0.5 s, or 22050 silent
            // frames at 44100 Hz. They count as decoded, so the count remains a movie time.
            const auto frames = static_cast<std::int64_t>(start * rate_);
            const std::lock_guard guard(lock_);
            buffer_.insert(buffer_.end(), static_cast<std::size_t>(frames) * static_cast<std::size_t>(bytesPerFrame_),
                           0);
            decodedFrames_ += frames;
        }
    }
    // An upper bound that includes samples the resampler holds back; `got` below is the real
    // number.
    const int room = Av().swr_get_out_samples(resampler_, frame.nb_samples);
    if (room <= 0) return;
    converted_.resize(static_cast<std::size_t>(room) * static_cast<std::size_t>(bytesPerFrame_));
    std::uint8_t* out = converted_.data();
    const int got = Av().swr_convert(resampler_, &out, room, const_cast<const std::uint8_t**>(frame.extended_data),
                                     frame.nb_samples);
    if (got <= 0) return;
    // Taken only after decoding and converting, so the mixer's thread waits for no more than the
    // copy.
    const std::lock_guard guard(lock_);
    // What was heard is let go now and then, so the buffer stays about a lead long.
    if (readOffset_ > 0 && readOffset_ >= buffer_.size() / 2) {
        // Waiting until half has been read keeps the moving of unread bytes cheap. The frame
        // counts run from the movie's start and are not affected.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(readOffset_));
        readOffset_ = 0;
    }
    buffer_.insert(buffer_.end(), converted_.begin(),
                   converted_.begin() + static_cast<std::ptrdiff_t>(got) * bytesPerFrame_);
    decodedFrames_ += got;
}

void MovieSound::Sync(double position, float volume) {
    if (stopped_) return;
    // NaN would pass through the clamp and has no meaningful rounding, so it becomes silence.
    const float v = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
    const int mixerVolume = static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
    if (!started_) {
        // Set before the attempt, so a failure is not retried and logged every frame.
        started_ = true;
        MixerAudioOutput::Resume();
        // Volume and effect are in place before the channel plays, so its first block already
        // carries the movie's samples at the right loudness.
        Mix_Volume(MixerAudioOutput::kMovieChannel, mixerVolume);
        if (Mix_RegisterEffect(MixerAudioOutput::kMovieChannel, &MovieSound::Fill, nullptr, this) == 0 ||
            Mix_PlayChannel(MixerAudioOutput::kMovieChannel, carrier_, -1) < 0) {
            engine::Log::Warning(std::string("Movie: the sound cannot be played: ") + Mix_GetError());
            // Stop does nothing once stopped_ is set, so the effect, which points to this object,
            // has to be removed here.
            Mix_UnregisterAllEffects(MixerAudioOutput::kMovieChannel);
            stopped_ = true;
            return;
        }
    } else {
        Mix_Volume(MixerAudioOutput::kMovieChannel, mixerVolume);
    }
    const std::lock_guard guard(lock_);
    const auto due = static_cast<std::int64_t>(position * rate_);
    // At position 2 s and 48000 Hz, 96000 frames are due. With 88800 heard the lag is 7200, over
    // the limit of 4800, so up to 7200 buffered frames are skipped; a lag of 4000 is left alone.
    if (static_cast<double>(due - heardFrames_) > kLateness * rate_) {
        const std::int64_t available = static_cast<std::int64_t>(buffer_.size() - readOffset_) / bytesPerFrame_;
        const std::int64_t drop = std::min(available, due - heardFrames_);
        readOffset_ += static_cast<std::size_t>(drop) * static_cast<std::size_t>(bytesPerFrame_);
        // Skipped frames count as heard, so heardFrames_ keeps naming the movie time of the next
        // sample.
        heardFrames_ += drop;
    }
}

void MovieSound::Stop() {
    if (!started_ || stopped_) {
        // Stopping before the first Sync has no channel to halt, but still keeps a later Sync from
        // starting one.
        stopped_ = true;
        return;
    }
    stopped_ = true;
    if (!MixerAudioOutput::DeviceOpen()) return;
    // Both lock the mixer's thread out, so once they return Fill is not running and never runs again.
    Mix_HaltChannel(MixerAudioOutput::kMovieChannel);
    Mix_UnregisterAllEffects(MixerAudioOutput::kMovieChannel);
}

// Runs on the mixer's thread for each block of the carrier, replacing its silence with queued
// samples.
void MovieSound::Fill(int /*channel*/, void* stream, int length, void* self) {
    auto& sound = *static_cast<MovieSound*>(self);
    auto* out = static_cast<std::uint8_t*>(stream);
    const std::lock_guard guard(sound.lock_);
    const std::size_t available = sound.buffer_.size() - sound.readOffset_;
    std::size_t n = std::min(available, static_cast<std::size_t>(std::max(length, 0)));
    // Whole sample frames only, or the channels would swap places in later blocks.
    n -= n % static_cast<std::size_t>(sound.bytesPerFrame_);
    std::memcpy(out, sound.buffer_.data() + sound.readOffset_, n);
    // Running dry (the movie's position has not moved on, or the track has ended) is silence.
    std::memset(out + n, 0, static_cast<std::size_t>(length) - n);
    int loudest = sound.loudest_;
    if (sound.floatSamples_) {
        const auto* samples = reinterpret_cast<const float*>(out);
        // Scaled to the 16-bit range: 0.5 becomes 16383.
        for (std::size_t i = 0; i < n / sizeof(float); ++i)
            loudest = std::max(loudest, static_cast<int>(std::min(1.0f, std::abs(samples[i])) * 32767));
    } else {
        const auto* samples = reinterpret_cast<const std::int16_t*>(out);
        for (std::size_t i = 0; i < n / sizeof(std::int16_t); ++i)
            loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
    }
    sound.loudest_ = loudest;
    sound.readOffset_ += n;
    const auto frames = static_cast<std::int64_t>(n) / sound.bytesPerFrame_;
    // Silence put in when dry is not counted, so the gap shows up in Sync as lateness.
    sound.heardFrames_ += frames;
    // Unlike heardFrames_, this leaves out what Sync dropped.
    sound.framesHeard_ += static_cast<std::uint64_t>(frames);
}

std::uint64_t MovieSound::framesHeard() const {
    const std::lock_guard guard(lock_);
    return framesHeard_;
}

int MovieSound::loudest() const {
    const std::lock_guard guard(lock_);
    return loudest_;
}

double MovieSound::heardUntil() const {
    const std::lock_guard guard(lock_);
    return rate_ > 0 ? static_cast<double>(heardFrames_) / rate_ : 0;
}

bool MovieSound::channelPlaying() const {
    // Stays true while the buffer is dry or the track has ended, because the carrier loops until
    // Stop.
    return started_ && !stopped_ && MixerAudioOutput::DeviceOpen() && Mix_Playing(MixerAudioOutput::kMovieChannel) != 0;
}

}  // namespace veyra::desktop
