#pragma once
// Every picture the demo ships, by resource path under content/images/ (no extension).

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace art {

struct Picture {
    std::string path;  // "Backgrounds/Forest"
    int width;
    int height;
    std::function<void(Canvas&)> draw;
};

[[nodiscard]] std::vector<Picture> AllPictures();

}  // namespace art
