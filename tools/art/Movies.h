#pragma once
// The demo's movies as drawings over time: each frame is painted by the rasteriser and handed to
// an encoder (tools/movies/make-movies.sh pipes them into ffmpeg).

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace art {

struct Movie {
    std::string name;  // "ED": content/movies/ED.webm
    double seconds;    // the length the story waits (its .json description says the same)
    int fps, width, height;
    std::function<void(Canvas&, double t)> draw;  // draws the frame at t seconds, in 960×540 units
};

[[nodiscard]] std::vector<Movie> AllMovies();

// The frames of a movie, RGB with 8 bits a channel, rows top down: what ffmpeg's "rgb24" reads.
[[nodiscard]] std::vector<std::uint8_t> MovieFrame(const Movie& movie, int frame);

}  // namespace art
