#pragma once
// The length and picture size of a WebM (Matroska) file, read from its header alone: what the
// browser build, which has no libav, needs before the browser plays the file. The length is what
// libavformat reports for the same file (the header's duration, whole microseconds), so a movie
// lasts as long in the browser as natively.

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

struct WebmHeader {
    double seconds = 0;
    int width = 0;
    int height = 0;
};

// Nothing when the bytes do not start a Matroska file with a duration and a video track's size.
[[nodiscard]] std::optional<WebmHeader> ReadWebmHeader(std::span<const std::uint8_t> bytes);

}  // namespace engine
