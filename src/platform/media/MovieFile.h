#pragma once
// Reads what the game needs to know about a video file before it plays it: its length and its frame
// size, from the container's own header (libavformat). Nothing is decoded here; a front end that
// shows the pictures opens the same file with its decoder.

#include <filesystem>

#include "platform/core/Expected.h"

namespace engine {

struct MovieFileInfo {
    double seconds = 0;
    int width = 0;
    int height = 0;
};

class MovieFile {
public:
    // The length and frame size of the video stream, or why the file cannot be played: missing,
    // not a container libavformat knows, no video stream, no usable length or size.
    [[nodiscard]] static Expected<MovieFileInfo> Probe(const std::filesystem::path& file);
    // Whether the file is in one of the video containers movies are stored in.
    [[nodiscard]] static bool IsVideoExtension(const std::filesystem::path& file);
};

}  // namespace engine
