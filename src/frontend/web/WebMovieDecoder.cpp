// The window's movie decoder for the browser build: the browser's own video decoder plays the file
// (a <video> element the page keeps, see VeyraMovies in shell.html) and each frame the picture it
// shows is copied into the movie texture. Game time leads: the video is kept within a tenth of a
// second of the movie's position, and the description's length ends the movie exactly as the window
// and a headless run end it. Until the browser has a picture, the texture stays black.

#include <algorithm>
#include <emscripten.h>
#include <filesystem>
#include <string>

#include "frontend/desktop/MovieDecoder.h"
#include "frontend/desktop/MovieFiles.h"
#include "platform/core/Log.h"
#include "platform/ui/RenderTexture.h"

namespace veyra::desktop {

struct MovieDecoder::State {
    int id = 0;
    std::shared_ptr<engine::RenderTexture> target;
    ~State() {
        EM_ASM({ VeyraMovies.close($0); }, id);
    }
};

MovieDecoder::MovieDecoder(std::string contentPath, std::function<float()> volume)
    : contentPath_(std::move(contentPath)), volume_(MovieVolume(std::move(volume))) {}
MovieDecoder::~MovieDecoder() = default;

void MovieDecoder::Close() { state_.reset(); }

std::shared_ptr<engine::Texture> MovieDecoder::Start(const engine::MovieDescription& movie) {
    namespace fs = std::filesystem;
    Close();
    movie_ = movie;
    position_ = 0;
    shown_ = 0;
    playing_ = false;
    const fs::path file = FindMovieVideo(contentPath_, movie, {".webm", ".mp4", ".ogv"});
    if (file.empty()) return fallback_.Start(movie);
    auto state = std::make_unique<State>();
    state->target = std::make_shared<engine::RenderTexture>(movie.width, movie.height);
    if (state->target->width() == 0) {
        engine::Log::Error("Movie: '" + file.string() + "' has no picture size; showing a stand-in picture");
        return fallback_.Start(movie);
    }
    state->target->name = movie.name;
    std::fill(state->target->pixels().begin(), state->target->pixels().end(), engine::Color32{0, 0, 0, 255});
    state->target->MarkFrameWritten();
    state->id =
        EM_ASM_INT({ return VeyraMovies.open(UTF8ToString($0), $1, $2); }, file.c_str(), movie.width, movie.height);
    if (state->id <= 0) {
        engine::Log::Error("Movie: '" + file.string() +
                           "' cannot be played by this browser; showing a stand-in picture");
        return fallback_.Start(movie);
    }
    state_ = std::move(state);
    playing_ = true;
    Advance();
    return state_->target;
}

bool MovieDecoder::ReadPacket() { return false; }
void MovieDecoder::FeedSound() {}

bool MovieDecoder::Advance() {
    State& s = *state_;
    auto* pixels = reinterpret_cast<std::uint8_t*>(s.target->pixels().data());
    // The page copies the video's current picture (bottom row first, as textures are kept) when it
    // has a new one.
    const int copied = EM_ASM_INT({ return VeyraMovies.frame($0, $1, $2, $3, $4); }, s.id, position_, volume_(),
                                  playing_ ? 1 : 0, pixels);
    if (copied) {
        ++shown_;
        s.target->MarkFrameWritten();
    }
    return playing_;
}

void MovieDecoder::Update(double seconds) {
    if (!state_) {
        fallback_.Update(seconds);
        return;
    }
    if (!playing_) return;
    position_ = std::min(movie_.seconds, position_ + seconds);
    Advance();
    if (position_ + 1e-9 >= movie_.seconds) {
        position_ = movie_.seconds;
        playing_ = false;
        EM_ASM({ VeyraMovies.pause($0); }, state_->id);
    }
}

void MovieDecoder::Stop() {
    if (!state_) {
        fallback_.Stop();
        return;
    }
    playing_ = false;
    EM_ASM({ VeyraMovies.pause($0); }, state_->id);
}

const MovieSound* MovieDecoder::sound() const { return nullptr; }

bool MovieDecoder::IsPlaying() const { return state_ ? playing_ : fallback_.IsPlaying(); }
double MovieDecoder::position() const { return state_ ? position_ : fallback_.position(); }

}  // namespace veyra::desktop
