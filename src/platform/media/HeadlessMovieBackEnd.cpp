/*
 * Plays a movie by its clock alone: Start makes and fills the target, then each Update moves the
 * position on and has WriteFrame change a few pixels. The bar continues from the column where the
 * last frame left it, so Start has to reset that column along with the picture.
 */
#include "platform/media/HeadlessMovieBackEnd.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RenderTexture.h"

namespace engine {

std::shared_ptr<Texture> HeadlessMovieBackEnd::Start(const MovieDescription& movie) {
    movie_ = movie;
    position_ = 0;
    barPixels_ = 0;
    frames_ = 0;
    target_ = std::make_shared<RenderTexture>(movie.width, movie.height);
    if (target_->width() == 0 || target_->height() == 0) {
        target_.reset();
        playing_ = false;
        return nullptr;
    }
    target_->name = movie.name;
    std::fill(target_->pixels().begin(), target_->pixels().end(), Color32{32, 32, 32, 255});
    playing_ = true;
    WriteFrame();
    return target_;
}

void HeadlessMovieBackEnd::Update(double seconds) {
    if (!playing_) return;
    position_ = std::min(movie_.seconds, position_ + seconds);
    // A movie ends when its length has played, within a nanosecond, so 1 s at 60 fps is 60 frames.
    if (position_ + 1e-9 >= movie_.seconds) {
        position_ = movie_.seconds;
        playing_ = false;
    }
    // Also reached on the Update that ends the movie, so the last frame shows the full bar.
    WriteFrame();
}

void HeadlessMovieBackEnd::WriteFrame() {
    if (!target_) return;
    auto& pixels = target_->pixels();
    const int width = target_->width();
    const double progress = movie_.seconds > 0 ? position_ / movie_.seconds : 1.0;
    // At 3 s of 12 s and a width of 200, the bar is 50 columns long.
    const int bar = std::clamp(static_cast<int>(std::lround(progress * width)), 0, width);
    for (int x = barPixels_; x < bar; ++x) pixels[static_cast<std::size_t>(x)] = Color32{255, 255, 255, 255};
    barPixels_ = std::max(barPixels_, bar);
    ++frames_;
    // Written after the bar, which also covers this pixel. Frame 300 is stored as red 44, green 1.
    pixels[0] =
        Color32{static_cast<std::uint8_t>(frames_ & 0xFFu), static_cast<std::uint8_t>((frames_ >> 8) & 0xFFu), 0, 255};
    target_->MarkFrameWritten();
}

}  // namespace engine
