#pragma once
// The screen the game draws to: window size, the display's mode, full-screen mode and frame rate.
// The front end reports what the display is; the game asks for changes, which take effect at once
// in the headless front end and when the window system agrees in the desktop one.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// The numbers match the engine the game was designed for, so a stored preference keeps its meaning.
enum class FullScreenMode : std::int32_t {
    ExclusiveFullScreen = 0,
    FullScreenWindow = 1,
    MaximizedWindow = 2,
    Windowed = 3,
};

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

class Screen {
public:
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // The display's current mode (the desktop's, not the window's).
    [[nodiscard]] Resolution currentResolution() const { return display_; }
    [[nodiscard]] const std::vector<Resolution>& resolutions() const { return resolutions_; }
    [[nodiscard]] FullScreenMode fullScreenMode() const { return mode_; }
    [[nodiscard]] bool fullScreen() const { return mode_ != FullScreenMode::Windowed; }
    void SetFullScreenMode(FullScreenMode mode);
    void SetResolution(int width, int height, FullScreenMode mode);
    void SetResolution(int width, int height, bool fullScreen) {
        SetResolution(width, height, fullScreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
    }
    [[nodiscard]] int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // --- the front end's side ----------------------------------------------------------------
    // What the display offers. A headless world starts as a 1920 × 1080, 60 Hz display in a
    // 1920 × 1080 window.
    void SetDisplay(Resolution display, std::vector<Resolution> modes = {});
    // The window's actual size (after the window system applied a request, or the user resized).
    void SetWindowSize(int width, int height);
    // Called on every accepted change request; the desktop front end applies it to its window.
    void SetChangeHandler(std::function<void(int width, int height, FullScreenMode mode)> handler) {
        changeHandler_ = std::move(handler);
    }

private:
    int width_ = 1920;
    int height_ = 1080;
    Resolution display_{1920, 1080, 60};
    std::vector<Resolution> resolutions_{{1920, 1080, 60}};
    FullScreenMode mode_ = FullScreenMode::Windowed;
    int targetFrameRate_ = -1;
    std::function<void(int, int, FullScreenMode)> changeHandler_;
};

}  // namespace engine
