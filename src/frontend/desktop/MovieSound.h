#pragma once
// A movie's own sound track: decoded with libavcodec, converted by swresample into the mixer's
// format and heard on the mixer's movie channel. The movie decoder hands it the sound packets it
// reads from the file. The sound is kept in step with the movie's position (game time): it is
// decoded at most a quarter second ahead of it, and what fell more than a tenth of a second behind
// (a stalled window, a scripted run stepping faster than real time) is dropped, so the sound never
// runs ahead of the pictures nor trails them.
//
// Main thread, except Fill, which the mixer calls from its own thread; the two share only the
// buffer of converted samples, under a lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct Mix_Chunk;
struct SwrContext;

namespace veyra::desktop {

class MovieSound {
public:
    // The file's best sound stream, or null when it has none, it cannot be decoded (logged), or
    // there is no sound device.
    [[nodiscard]] static std::unique_ptr<MovieSound> Open(AVFormatContext* format, const std::string& name);
    ~MovieSound();
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    [[nodiscard]] int stream() const { return stream_; }
    // Whether more packets should be read for the sound to be ready a little past `position`.
    [[nodiscard]] bool Hungry(double position) const;
    // A packet of the sound stream; nullptr when the file has ended (the decoder is drained).
    void Feed(const AVPacket* packet);
    // Once a frame, with the movie's position and the volume it is heard at (0–1): starts the
    // channel the first time, drops what fell behind.
    void Sync(double position, float volume);
    // Silences the channel; nothing more is heard from this track.
    void Stop();

    // What the mixer has taken from this track: sample frames, and the loudest sample (16-bit
    // scale) among them. For tests and the curious.
    [[nodiscard]] std::uint64_t framesHeard() const;
    [[nodiscard]] int loudest() const;
    [[nodiscard]] bool channelPlaying() const;
    // The movie time of the next sample to be heard (seconds).
    [[nodiscard]] double heardUntil() const;

private:
    MovieSound() = default;
    static void Fill(int channel, void* stream, int length, void* self);
    void Append(const AVFrame& frame);

    int stream_ = -1;
    AVCodecContext* codec_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVFrame* frame_ = nullptr;
    Mix_Chunk* carrier_ = nullptr;  // a silent looped chunk the movie's samples are written over
    std::vector<std::uint8_t> silence_;
    std::vector<std::uint8_t> converted_;
    int rate_ = 0;
    int channels_ = 0;
    int bytesPerFrame_ = 0;
    bool floatSamples_ = false;
    bool started_ = false;
    bool stopped_ = false;
    bool drained_ = false;
    bool timed_ = false;  // the first decoded frame has placed the track in time

    mutable std::mutex lock_;
    std::vector<std::uint8_t> buffer_;  // converted samples not yet heard, from readOffset_
    std::size_t readOffset_ = 0;
    std::int64_t heardFrames_ = 0;    // sample frames since the movie's start handed to the mixer (or dropped)
    std::int64_t decodedFrames_ = 0;  // sample frames since the movie's start decoded
    std::uint64_t framesHeard_ = 0;
    int loudest_ = 0;
};

}  // namespace veyra::desktop
