#pragma once
// Movies decoded with libavformat/libavcodec and scaled with swscale into the movie texture, one
// picture per frame of game time: each Update shows the last picture whose time has come. The
// movie's description (content/movies/<Name>.json) still decides its length and picture size, so
// the story waits exactly as long as in a headless run; the video file beside it
// (<Name>.mp4, .webm, .mkv, .mpg, .ogv or .mov) gives the pictures. A movie without a video file,
// or one that cannot be decoded (logged), plays the headless test picture instead. The file's
// sound track, when it has one, is heard with the pictures (MovieSound) and ends with them.

#include <functional>
#include <memory>
#include <string>

#include "platform/media/HeadlessMovieBackEnd.h"
#include "platform/media/MovieBackEnd.h"

namespace veyra::desktop {

class MovieSound;

class MovieDecoder final : public engine::MovieBackEnd {
public:
    // `volume` says how loud the sound track is heard (0–1), asked once a frame; by default the
    // audio service's master × music volume.
    explicit MovieDecoder(std::string contentPath, std::function<float()> volume = {});
    ~MovieDecoder() override;

    [[nodiscard]] std::shared_ptr<engine::Texture> Start(const engine::MovieDescription& movie) override;
    void Update(double seconds) override;
    void Stop() override;
    [[nodiscard]] bool IsPlaying() const override;
    [[nodiscard]] double position() const override;

    // Pictures decoded and shown since Start (0 while the headless picture stands in).
    [[nodiscard]] std::uint64_t picturesShown() const { return shown_; }
    [[nodiscard]] bool decoding() const { return state_ != nullptr; }
    // The playing movie's sound track, or null (none, no device, nothing decoding).
    [[nodiscard]] const MovieSound* sound() const;

private:
    struct State;
    void Close();
    // Decodes up to the picture due at position_; false at the end of the file.
    bool Advance();
    // Reads one packet: a picture's is queued, a sound's goes to the sound. False at the end.
    bool ReadPacket();
    // Decodes sound up to a little past the position and keeps the channel in step.
    void FeedSound();

    std::string contentPath_;
    std::function<float()> volume_;
    engine::HeadlessMovieBackEnd fallback_;
    std::unique_ptr<State> state_;
    engine::MovieDescription movie_;
    double position_ = 0;
    bool playing_ = false;
    std::uint64_t shown_ = 0;
};

}  // namespace veyra::desktop
