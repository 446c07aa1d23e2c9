#pragma once
// A movie back end without a decoder: a movie plays for the length its description states, into a
// RenderTexture of the stated size. The picture is dark grey with a white progress bar along the
// bottom row and the frame number in the lower-left pixel, so every frame differs while only a few
// pixels are written per frame (the whole picture is filled once, at Start).

#include "platform/media/MovieBackEnd.h"

namespace engine {

class RenderTexture;

class HeadlessMovieBackEnd final : public MovieBackEnd {
public:
    HeadlessMovieBackEnd() = default;

    [[nodiscard]] std::shared_ptr<Texture> Start(const MovieDescription& movie) override;
    void Update(double seconds) override;
    void Stop() override { playing_ = false; }
    [[nodiscard]] bool IsPlaying() const override { return playing_; }
    [[nodiscard]] double position() const override { return position_; }
    [[nodiscard]] std::uint64_t framesWritten() const { return frames_; }

private:
    void WriteFrame();

    MovieDescription movie_;
    std::shared_ptr<RenderTexture> target_;
    double position_ = 0;
    int barPixels_ = 0;
    std::uint64_t frames_ = 0;
    bool playing_ = false;
};

}  // namespace engine
