/*
 * Plays one movie at a time on a back end and tracks it with a shared flag. PlayAsync stops the
 * current movie, gets the new one's description, starts the back end and ties the movie to the
 * caller's token; from then on the frame hook calls Tick until the back end reports the end. Stop,
 * Tick and the destructor lower the flag, which releases the coroutines waiting on it.
 * Descriptions can be held in advance, and Describe answers from those before it reads any file.
 */
#include "platform/script/movie/MoviePlayer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/async/FrameWait.h"
#include "platform/core/Component.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/media/HeadlessMovieBackEnd.h"
#include "platform/media/MediaBackEnds.h"
#include "platform/media/MovieFile.h"
#include "platform/ui/Texture2D.h"

namespace engine {

// Settings with a wrong type or range are logged and leave the default in place, so a faulty
// configuration does not prevent construction.
MoviePlayer::MoviePlayer(World& world, const EngineConfiguration& config, std::unique_ptr<MovieBackEnd> backEnd)
    : world_(world),
      backEnd_(backEnd ? std::move(backEnd) : MediaBackEnds::MakeMovieBackEnd()),
      movies_(config.contentPath, "movies", {".webm", ".mkv", ".mp4", ".ogv", ".json"}) {
    if (const auto it = config.json.find("movies"); it != config.json.end() && !it->is_object())
        Log::Error("game.json: /movies must be an object");
    const auto& section = config.Section("movies");
    if (const auto it = section.find("fadeDuration"); it != section.end()) {
        // The type is tested first because get<double> throws on a value that is not a number.
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0)
            fadeDuration_ = it->get<float>();
        else
            Log::Error("game.json: /movies/fadeDuration must be a number of seconds, 0 or more");
    }
    if (const auto it = section.find("fadeTexture"); it != section.end()) {
        if (it->is_string())
            fadeTexture_ = it->get<std::string>();
        else
            Log::Error("game.json: /movies/fadeTexture must be a string");
    }
}

MoviePlayer::~MoviePlayer() {
    // The hook's callback captures this, so it is stopped before anything else goes. Lowering the
    // flag afterwards lets waiters finish, as they share its ownership and may outlive the player.
    frameHook_.Stop();
    *playing_ = false;
}

Task<> MoviePlayer::InitializeServiceAsync(CancellationToken token) {
    (void)token;
    // Movies advance only through Tick, so one started before this hook runs would stay at its
    // beginning.
    frameHook_.Start(world_, "MoviePlayer", [this] { Tick(world_.time().unscaledDeltaTime()); });
    co_return;
}

void MoviePlayer::DestroyService() {
    // Ends the movie while the service is still whole; the holds are then dropped whatever their
    // counts.
    Stop();
    held_.clear();
    frameHook_.Stop();
}

// Produces name, length and frame size from one of three places: a held entry, the video file
// itself, or a JSON description. Each failure yields nullopt, so a caller never receives a
// half-filled description.
std::optional<MovieDescription> MoviePlayer::Describe(const std::string& movieName) {
    if (const auto it = held_.find(movieName); it != held_.end()) return it->second.description;
    const auto file = movies_.Resolve(movieName);
    if (!file) {
        Log::Error("Movie '" + movieName + "': " + file.message());
        return std::nullopt;
    }
    if (MovieFile::IsVideoExtension(*file)) {
        const auto info = MovieFile::Probe(*file);
        if (!info) {
            Log::Error("Movie '" + movieName + "': " + info.message());
            return std::nullopt;
        }
        // A side of exactly kMaxSize is accepted; the same limit applies to the JSON sizes below.
        if (info->width > Texture2D::kMaxSize || info->height > Texture2D::kMaxSize) {
            Log::Error("Movie '" + movieName + "': " + file->string() + " is larger than " +
                       std::to_string(Texture2D::kMaxSize) + " pixels a side");
            return std::nullopt;
        }
        return MovieDescription{movieName, *file, info->seconds, info->width, info->height};
    }
    const auto bytes = movies_.LoadBytes(movieName);
    if (!bytes) return std::nullopt;
    const std::string where = "Movie '" + movieName + "': " + file->string();
    const auto json =
        JsonReader::ParseOrDiscarded(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!json.is_object()) {
        Log::Error(where + " is not a JSON object");
        return std::nullopt;
    }
    MovieDescription movie;
    movie.name = movieName;
    const auto seconds = json.find("seconds");
    // The checks rely on short-circuit order: presence, then type, then value, since get<double>
    // needs a number. A length of 0 is allowed.
    if (seconds == json.end() || !seconds->is_number() || !std::isfinite(seconds->get<double>()) ||
        seconds->get<double>() < 0) {
        Log::Error(where + ": /seconds must be a number of seconds, 0 or more");
        return std::nullopt;
    }
    movie.seconds = seconds->get<double>();
    // Pairing each key with a member pointer lets one loop check and fill both sides.
    const std::pair<const char*, int MovieDescription::*> sides[] = {{"width", &MovieDescription::width},
                                                                     {"height", &MovieDescription::height}};
    for (const auto& [key, member] : sides) {
        const auto it = json.find(key);
        // The range is tested as long long before the cast, so a number too big for int is
        // rejected instead of wrapping. A fractional form such as 1920.0 is rejected as well,
        // because JSON stores it as a float.
        if (it == json.end() || !it->is_number_integer() || it->get<long long>() < 1 ||
            it->get<long long>() > Texture2D::kMaxSize) {
            Log::Error(where + ": /" + key + " must be a whole number of pixels from 1 to " +
                       std::to_string(Texture2D::kMaxSize));
            return std::nullopt;
        }
        movie.*member = static_cast<int>(it->get<long long>());
    }
    return movie;
}

// Has no suspension point of its own, so the work is done in one go. An already cancelled token
// throws before Stop, leaving the current movie running; a movie that cannot be described or
// started fails after it, so the previous one has ended by then.
Task<std::shared_ptr<Texture>> MoviePlayer::PlayAsync(std::string movieName, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    // Also drops the previous token registration, so that cancelling the old caller cannot stop
    // the new movie.
    Stop();
    const auto movie = Describe(movieName);
    if (!movie) co_return nullptr;
    auto texture = backEnd_->Start(*movie);
    if (!texture) {
        Log::Error("Movie '" + movieName + "': the movie back end could not play it");
        co_return nullptr;
    }
    // The flag is taken from the back end instead of being set to true, so a movie it already
    // counts as over leaves nobody waiting.
    current_ = movieName;
    *playing_ = backEnd_->IsPlaying();
    Log::Info("Movie: play '" + movieName + "' (" + std::to_string(movie->width) + "x" + std::to_string(movie->height) +
              ", " + std::to_string(movie->seconds) + " s)");
    // A script that is stopped or rolled back takes its movie with it.
    cancelOnToken_ = token.Register([this] {
        if (Playing()) {
            Log::Info("Movie: '" + current_ + "' cancelled");
            Stop();
        }
    });
    co_return texture;
}

namespace {

// A free coroutine holding the flag by value, so a waiter never reaches into a destroyed player.
Task<> WaitWhilePlaying(std::shared_ptr<bool> playing, CancellationToken token) {
    while (*playing) co_await NextFrame(token);
}

}  // namespace

// Passes the shared flag on without capturing this. If nothing is playing, the loop body is never
// entered and the wait ends without taking a frame.
Task<> MoviePlayer::WaitForEndAsync(CancellationToken token) const { return WaitWhilePlaying(playing_, token); }

void MoviePlayer::Stop() {
    // Comes before the early return so that a registration is released even when the movie is no
    // longer playing.
    cancelOnToken_.Reset();
    if (!*playing_) return;
    // The position is read before the back end is stopped, while it still belongs to this movie.
    Log::Info("Movie: stop '" + current_ + "' at " + std::to_string(backEnd_->position()) + " s");
    backEnd_->Stop();
    *playing_ = false;
}

// Updates first and asks afterwards, so the end is noticed in the same frame that reaches it. The
// back end finished by itself here, which is why its Stop is not called.
void MoviePlayer::Tick(double seconds) {
    if (!*playing_) return;
    backEnd_->Update(seconds);
    if (!backEnd_->IsPlaying()) {
        *playing_ = false;
        cancelOnToken_.Reset();
        Log::Info("Movie: '" + current_ + "' finished");
    }
}

// Holds are counted per name: after two holds, one release leaves the count at 1 and the next
// removes the entry. A movie that cannot be described gets no entry, so its count stays 0 and a
// later release finds nothing to undo.
void MoviePlayer::HoldResources(const std::string& movieName) {
    if (auto it = held_.find(movieName); it != held_.end()) {
        ++it->second.count;
        return;
    }
    auto movie = Describe(movieName);
    if (!movie) return;
    held_[movieName] = Held{1, std::move(*movie)};
}

void MoviePlayer::ReleaseResources(const std::string& movieName) {
    const auto it = held_.find(movieName);
    if (it == held_.end()) {
        Log::Debug("Movie: release of '" + movieName + "', which is not held; nothing to do");
        return;
    }
    if (--it->second.count <= 0) held_.erase(it);
}

int MoviePlayer::HoldCount(const std::string& movieName) const {
    const auto it = held_.find(movieName);
    return it == held_.end() ? 0 : it->second.count;
}

}  // namespace engine
