#pragma once
// The media back ends a front end brings: where sound goes, what decodes movies, and what the
// drawn frame looks like for a screenshot. The engine's services ask here when they are built (each
// engine initialisation), so a front end installs its back ends once before the game boots; with
// nothing installed, the headless back ends are used and no frame can be captured.
// Main thread only.

#include <functional>
#include <memory>

namespace engine {

class AudioOutput;
class MovieBackEnd;
class Texture2D;
struct MovieDescription;

class MediaBackEnds {
public:
    using AudioFactory = std::function<std::unique_ptr<AudioOutput>()>;
    using MovieFactory = std::function<std::unique_ptr<MovieBackEnd>()>;
    // The frame as the player last saw it, pixel (0, 0) at the lower left; null when none was drawn.
    using FrameCapture = std::function<std::shared_ptr<Texture2D>()>;

    static void SetAudioFactory(AudioFactory factory);
    static void SetMovieFactory(MovieFactory factory);
    static void SetFrameCapture(FrameCapture capture);
    // Forgets all three (a front end shutting down).
    static void Reset();

    // The installed back end, else (none installed, or its factory gave null) the headless one.
    [[nodiscard]] static std::unique_ptr<AudioOutput> MakeAudioOutput();
    [[nodiscard]] static std::unique_ptr<MovieBackEnd> MakeMovieBackEnd();
    // The drawn frame, or null when no front end draws (headless) or nothing was drawn yet.
    [[nodiscard]] static std::shared_ptr<Texture2D> CaptureFrame();
};

}  // namespace engine
