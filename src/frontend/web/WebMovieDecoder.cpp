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
#include "platform/core/Log.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/ui/RenderTexture.h"

namespace veyra::desktop {

struct MovieDecoder::State {
    int id = 0;
    std::shared_ptr<engine::RenderTexture> target;
    ~State() {
        EM_ASM({ VeyraMovies.close($0); }, id);
    }
};

float MovieDecoder::ServiceVolume() {
    if (const auto* audio = engine::ScriptEngine::GetService<engine::AudioManager>())
        return audio->MasterVolume() * audio->BgmVolume();
    return 1;
}

MovieDecoder::MovieDecoder(std::string contentPath, std::function<float()> volume)
    : contentPath_(std::move(contentPath)),
      volume_(volume ? std::move(volume) : std::function<float()>(&ServiceVolume)) {}
MovieDecoder::~MovieDecoder() = default;

void MovieDecoder::Close() { state_.reset(); }

std::shared_ptr<engine::Texture> MovieDecoder::Start(const engine::MovieDescription& movie) {
    namespace fs = std::filesystem;
    Close();
    movie_ = movie;
    position_ = 0;
    shown_ = 0;
    playing_ = false;
    std::error_code ec;
    // The file must lie inside the movies folder, whatever the name says.
    const fs::path folder = fs::weakly_canonical(fs::path(contentPath_) / "movies", ec);
    fs::path file = movie.file;
    for (const char* ext : {".webm", ".mp4", ".ogv"}) {
        if (!file.empty()) break;
        const fs::path candidate = fs::weakly_canonical(folder / (movie.name + ext), ec);
        const auto rel = candidate.lexically_relative(folder);
        if (!ec && !rel.empty() && *rel.begin() != ".." && fs::is_regular_file(candidate, ec)) file = candidate;
    }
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
