#pragma once
// The SDL window: turns the window system's events into the engine's input (the mouse as the
// primary pointer, keys as the engine's key codes, Escape as the phone's back key, resizes and
// full-screen changes into the screen's display state), draws the frame when something changed,
// and hands out the drawn frame for screenshots.

#include <SDL.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/desktop/EffectState.h"
#include "platform/core/Expected.h"
#include "platform/core/Input.h"
#include "platform/core/KeyCode.h"
#include "platform/script/ui/ScreenAudit.h"

namespace engine {
class Texture2D;
class World;
}  // namespace engine

namespace veyra::frontend {
class GameControls;
}

namespace veyra::desktop {

class FontLibrary;
class SceneRenderer;

struct WindowOptions {
    std::string title = "Veyra";
    std::string contentPath;
    int width = 1280;
    int height = 720;
    // Which of SDL's renderers draws. Automatic takes the accelerated one unless it turns out to be a
    // software rasterizer (Mesa's llvmpipe on a machine without a GPU, Xvfb): then SDL's own software
    // renderer draws the same pictures with a third of the memory and a tenth of the CPU. Software
    // gives the same pixels on every machine (tests, benchmarks).
    enum class Renderer { Automatic, Software, Accelerated };
    Renderer renderer = Renderer::Automatic;
    // Why `renderer` is what it is, for the log line (empty: the default).
    std::string rendererReason;
    // When false (a scripted run), the player's pointer and keys are not fed in; closing the window
    // and resizing it still work.
    bool playerInput = true;
    bool hidden = false;
    // Logs "Window: frame N shown" whenever a frame reaches the screen, and shows every changed
    // frame of a scripted run instead of ten a second: benchmarks time what was really presented.
    bool logFrames = false;
    // The screen audit reads what each frame drew: every frame is drawn, none skipped for pacing.
    bool audit = false;
};

// SDL_KEYDOWN's key as the engine's key code; nullopt for keys the engine has no code for.
[[nodiscard]] std::optional<engine::KeyCode> KeyCodeFromSdl(SDL_Keycode key);

class DesktopWindow {
public:
    // Needs SDL's video and TTF to be initialised. The world gets the window's size and the
    // display's modes at once.
    [[nodiscard]] static engine::Expected<std::unique_ptr<DesktopWindow>> Open(engine::World& world,
                                                                               frontend::GameControls& game,
                                                                               WindowOptions options);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Feeds the window's pending events into the world's input for the next frame.
    void PollEvents();
    // Draws the world when it would look different from the last drawn frame (or the window needs
    // repainting). Returns whether it drew.
    bool Present();
    // Draws now, whatever changed, and shows it.
    void Redraw();
    // Draws the frame into the window's back buffer (or, when the window is of another size, a frame
    // of the screen's size) without showing it (what a screenshot and the drawing benchmark need).
    bool DrawOffscreen();
    // Sleeps until `deadline`, waking early for a window event (which is then handled on the next
    // PollEvents).
    void WaitUntil(std::chrono::steady_clock::time_point deadline);
    // The length of the next paced frame, called before it is stepped: the fixed one, or once the
    // picture has stayed the same for half a second with no input, the time slept first until the
    // game's next timed thing (capped at 50 ms, then a quarter second after two seconds), an input
    // ending the sleep at once.
    [[nodiscard]] double FrameSeconds(double fixedSeconds);

    // The frame as the player sees it now (drawn first if the pacing skipped it), pixel (0, 0) at
    // the lower left; null when it cannot be drawn or read back.
    [[nodiscard]] std::shared_ptr<engine::Texture2D> Capture();

    // Effects laid over the state's own (tests and tools that show an effect without its command).
    void SetEffectOverride(std::optional<EffectState> effects) { effectOverride_ = effects; }

    [[nodiscard]] std::uint64_t framesDrawn() const { return framesDrawn_; }
    [[nodiscard]] SDL_Window* window() const { return window_; }
    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
    [[nodiscard]] SceneRenderer& scene() { return *scene_; }
    [[nodiscard]] FontLibrary& fonts() { return *fonts_; }

    // The pictures of the last frame drawn (kept only with WindowOptions::audit).
    [[nodiscard]] const std::vector<engine::DrawnPicture>& drawnPictures() const { return drawn_; }

private:
    DesktopWindow(engine::World& world, frontend::GameControls& game, WindowOptions options);
    void Handle(const SDL_Event& event);
    void ApplyScreenRequest(int width, int height, int mode);
    void SyncSize();
    // Presents what was drawn into the back buffer.
    void Show();
    void HandleFinger(const SDL_TouchFingerEvent& finger, engine::TouchPhase phase);
    [[nodiscard]] engine::Expected<SDL_Renderer*> CreateRenderer();

    // Fingers on the screen as the engine's touches, with this frame's phases.
    struct Finger {
        SDL_FingerID sdl = 0;
        engine::Touch touch;
    };

    engine::World& world_;
    frontend::GameControls& game_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Only while the engine's screen is not the window's size (a scripted resize): the frame is
    // drawn here and stretched over the window.
    SDL_Texture* frame_ = nullptr;
    // The size of the last frame drawn.
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<SceneRenderer> scene_;
    std::optional<EffectState> effectOverride_;
    std::uint64_t lastDigest_ = 0;
    std::chrono::steady_clock::time_point lastShown_{};
    int unchangedFrames_ = 0;
    bool dirty_ = true;
    // The windowed size before the last switch to full screen, given back when it ends.
    int restoreWidth_ = 0;
    int restoreHeight_ = 0;
    std::uint64_t framesDrawn_ = 0;
    std::vector<engine::DrawnPicture> drawn_;
    std::optional<SDL_Event> pending_;
    std::vector<Finger> fingers_;
    bool fingersMoved_ = false;
};

}  // namespace veyra::desktop
