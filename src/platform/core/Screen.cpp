/*
 * Holds the window size, mode and display list; game requests that are accepted reach the change
 * handler, while sizes reported by the front end are only stored.
 */
#include "platform/core/Screen.h"

namespace engine {

void Screen::SetFullScreenMode(FullScreenMode mode) { SetResolution(width_, height_, mode); }

void Screen::SetResolution(int width, int height, FullScreenMode mode) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    mode_ = mode;
    if (changeHandler_) changeHandler_(width, height, mode);
}

void Screen::SetDisplay(Resolution display, std::vector<Resolution> modes) {
    display_ = display;
    // An empty list becomes the display's own mode, so resolutions() is not left empty.
    resolutions_ = modes.empty() ? std::vector<Resolution>{display} : std::move(modes);
}

void Screen::SetWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
}

}  // namespace engine
