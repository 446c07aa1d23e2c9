#pragma once
// Plays one movie at a time into a texture. The movie player (the script engine's service) finds
// and describes the movie; a back end turns it into frames. The headless back end draws a cheap
// test picture; a desktop one may decode a real video.
// Main thread only. Start replaces whatever was playing; Update is called once a frame by the
// movie player with the frame's unscaled length (movies are not paused by the game's time scale).

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/Texture.h"

namespace engine {

// A movie as the player found it: its video file's length and frame size (or, for a stand-in
// content/movies/<Name>.json, {"seconds": 12.5, "width": 1920, "height": 1080}).
struct MovieDescription {
    std::string name;
    // The video file a decoding back end opens; empty for a stand-in description.
    std::filesystem::path file;
    double seconds = 0;
    int width = 0;
    int height = 0;
};

class MovieBackEnd {
public:
    virtual ~MovieBackEnd() = default;
    MovieBackEnd(const MovieBackEnd&) = delete;
    MovieBackEnd& operator=(const MovieBackEnd&) = delete;

    // The texture the movie's frames appear in, holding the first frame; nullptr if it cannot play.
    [[nodiscard]] virtual std::shared_ptr<Texture> Start(const MovieDescription& movie) = 0;
    virtual void Update(double seconds) = 0;
    virtual void Stop() = 0;
    // True from Start until the movie has played its length or was stopped.
    [[nodiscard]] virtual bool IsPlaying() const = 0;
    [[nodiscard]] virtual double position() const = 0;

protected:
    MovieBackEnd() = default;
};

}  // namespace engine
