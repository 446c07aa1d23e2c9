#pragma once
// The movie player service: plays full-screen movies by name and hands out the texture they play in.
//
// A movie is a video file content/movies/<Name>.webm (also .mkv, .mp4, .ogv): its length and frame
// size are read from the file (MovieFile), and the back end plays it (headless: a test picture of
// that size for that long; a window decodes the file). A description content/movies/<Name>.json,
// {"seconds": 12.5, "width": 1920, "height": 1080}, stands in for a video file where none is wanted. A movie plays on unscaled time, in the Update phase of the service's own
// component: pausing the game's time scale does not pause it.
//
// PlayAsync starts the movie at once and completes with its texture in the same call; Playing()
// is then true until the movie has played its length, Stop() is called (a skip), another movie
// starts, or the token given to PlayAsync is cancelled (the script that played it was stopped).
// WaitForEndAsync completes in the coroutine phase of the frame the movie ended in. A movie that
// cannot be found or read is logged; PlayAsync then completes with nullptr and nothing plays.
//
// game.json, section "movies" (optional): {"fadeDuration": 0.5, "fadeTexture": "UI/MovieFade"} —
// the fade time movie commands use when a script gives none, and an image resource for the fade.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/core/Object.h"
#include "platform/media/MovieBackEnd.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"
#include "platform/script/FrameHook.h"
#include "platform/script/ResourceLoader.h"

namespace engine {

class World;
class GameObject;

class MoviePlayer final : public EngineService {
public:
    // A null back end means the headless one.
    MoviePlayer(World& world, const EngineConfiguration& config, std::unique_ptr<MovieBackEnd> backEnd = nullptr);
    ~MoviePlayer() override;
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    [[nodiscard]] Task<> InitializeServiceAsync(CancellationToken token) override;
    void ResetService() override { Stop(); }
    void DestroyService() override;

    [[nodiscard]] Task<std::shared_ptr<Texture>> PlayAsync(std::string movieName, CancellationToken token = {});
    [[nodiscard]] Task<> WaitForEndAsync(CancellationToken token = {}) const;
    [[nodiscard]] bool Playing() const { return *playing_; }
    // Name of the movie playing, or "".
    [[nodiscard]] std::string PlayingMovie() const { return Playing() ? current_ : std::string(); }
    void Stop();

    // Reads the movie's description ahead of time and keeps it until every hold is released.
    // Releasing a movie that is not held does nothing.
    void HoldResources(const std::string& movieName);
    void ReleaseResources(const std::string& movieName);
    [[nodiscard]] int HoldCount(const std::string& movieName) const;

    // The movie's description, or nullopt (logged) when it is missing or damaged.
    [[nodiscard]] std::optional<MovieDescription> Describe(const std::string& movieName);

    [[nodiscard]] float FadeDuration() const { return fadeDuration_; }
    [[nodiscard]] const std::string& FadeTexture() const { return fadeTexture_; }
    [[nodiscard]] MovieBackEnd& backEnd() { return *backEnd_; }

    // The frame's work; called by the service's component, public for tests that drive it directly.
    void Tick(double seconds);

private:
    struct Held {
        int count = 0;
        MovieDescription description;
    };

    World& world_;
    std::unique_ptr<MovieBackEnd> backEnd_;
    ResourceLoader movies_;
    float fadeDuration_ = 0.5f;
    std::string fadeTexture_;
    std::map<std::string, Held> held_;
    std::string current_;
    // Mirrors Playing() for waiters, which may outlive the service.
    std::shared_ptr<bool> playing_ = std::make_shared<bool>(false);
    CancellationRegistration cancelOnToken_;
    FrameHook frameHook_;
};

}  // namespace engine
