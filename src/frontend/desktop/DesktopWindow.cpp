#include "frontend/desktop/DesktopWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <vector>

#include "frontend/common/GameControls.h"
#include "frontend/desktop/FontLibrary.h"
#include "frontend/desktop/SceneRenderer.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/Texture2D.h"

namespace veyra::desktop {

std::optional<engine::KeyCode> KeyCodeFromSdl(SDL_Keycode key) {
    using engine::KeyCode;
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return KeyCode::LeftShift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return KeyCode::LeftControl;
        default: return std::nullopt;
    }
}

DesktopWindow::DesktopWindow(engine::World& world, frontend::GameControls& game, WindowOptions options)
    : world_(world), game_(game), options_(std::move(options)) {}

engine::Expected<std::unique_ptr<DesktopWindow>> DesktopWindow::Open(engine::World& world, frontend::GameControls& game,
                                                                     WindowOptions options) {
    std::unique_ptr<DesktopWindow> self(new DesktopWindow(world, game, std::move(options)));
    const std::string fontFile = FontLibrary::FindFontFile(self->options_.contentPath);
    if (fontFile.empty())
        return engine::Fail("no font for the window: install fonts-wqy-microhei (scripts/deps.sh) or set VEYRA_FONT");
    auto fonts = FontLibrary::Open(fontFile);
    if (!fonts) return fonts.error();
    self->fonts_ = std::move(*fonts);

    Uint32 flags = static_cast<Uint32>(SDL_WINDOW_RESIZABLE) | static_cast<Uint32>(SDL_WINDOW_ALLOW_HIGHDPI);
    flags |= static_cast<Uint32>(self->options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    self->window_ = SDL_CreateWindow(self->options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     self->options_.width, self->options_.height, flags);
    if (!self->window_) return engine::Fail(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(self->window_, 320, 180);
    auto renderer = self->CreateRenderer();
    if (!renderer) return renderer.error();
    self->renderer_ = *renderer;
    self->scene_ = std::make_unique<SceneRenderer>(self->renderer_, *self->fonts_, self->options_.contentPath);
    if (self->options_.audit) self->scene_->RecordPictures(&self->drawn_);

    engine::Screen& screen = world.screen();
    SDL_DisplayMode desktop{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(self->window_));
    if (SDL_GetDesktopDisplayMode(display, &desktop) == 0) {
        std::vector<engine::Resolution> modes;
        for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
            const engine::Resolution r{mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60};
            if (std::find(modes.begin(), modes.end(), r) == modes.end()) modes.push_back(r);
        }
        // The engine lists modes from the smallest up.
        std::sort(modes.begin(), modes.end(), [](const auto& a, const auto& b) {
            return std::tie(a.width, a.height, a.refreshRate) < std::tie(b.width, b.height, b.refreshRate);
        });
        screen.SetDisplay({desktop.w, desktop.h, desktop.refresh_rate > 0 ? desktop.refresh_rate : 60},
                          std::move(modes));
    }
    self->SyncSize();
    DesktopWindow* raw = self.get();
    screen.SetChangeHandler([raw](int width, int height, engine::FullScreenMode mode) {
        raw->ApplyScreenRequest(width, height, static_cast<int>(mode));
    });
    return self;
}

namespace {

// What the GL driver behind an OpenGL renderer calls itself ("llvmpipe (LLVM 15.0.6, 256 bits)",
// "Mesa Intel(R) UHD Graphics 620"); empty for other renderers or when it cannot be asked.
std::string GlDriverName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // The renderer made its context current when it was created.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Mesa's and Google's CPU rasterizers: drawing through them costs more than SDL's own software
// renderer for the same pixels.
bool IsSoftwareRasterizer(const std::string& driver) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader", "lavapipe"})
        if (driver.find(name) != std::string::npos) return true;
    return false;
}

// Without a GPU device Mesa can only rasterize on the CPU, so there is nothing to ask the GL driver
// (creating a GL context to ask costs about 50 ms and 60 MiB). Empty when a GPU may be there.
std::string NoGpuReason() {
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE"); forced && *forced && std::string(forced) != "0")
        return "LIBGL_ALWAYS_SOFTWARE is set";
#ifdef __linux__
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD") && ::access(entry.path().c_str(), R_OK | W_OK) == 0)
            return {};
    return "no GPU render node in /dev/dri";
#else
    return {};
#endif
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
    // The window's own surface through shared memory, not through a GL context of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

engine::Expected<SDL_Renderer*> DesktopWindow::CreateRenderer() {
    using Choice = WindowOptions::Renderer;
    const auto software = [this](const std::string& why) -> engine::Expected<SDL_Renderer*> {
        SDL_Renderer* renderer = CreateSoftwareRenderer(window_);
        if (!renderer) return engine::Fail(std::string("cannot draw in the window: ") + SDL_GetError());
        engine::Log::Info("Window: renderer software (SDL's software renderer: " + why + ")");
        return renderer;
    };
    if (options_.renderer == Choice::Software)
        return software(options_.rendererReason.empty() ? "asked for" : options_.rendererReason);
    if (options_.renderer == Choice::Automatic)
        if (const std::string why = NoGpuReason(); !why.empty())
            return software(why + ", so the accelerated renderer would be a software rasterizer");
    SDL_Renderer* accelerated = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!accelerated) return software(std::string("the accelerated renderer cannot start: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(accelerated, &info);
    const std::string name = info.name ? info.name : "?";
    const std::string driver = GlDriverName(accelerated);
    const std::string on = driver.empty() ? "" : " on " + driver;
    if (options_.renderer == Choice::Automatic && IsSoftwareRasterizer(driver)) {
        SDL_DestroyRenderer(accelerated);
        return software("the accelerated renderer, " + name + ", would draw" + on + ", a software rasterizer");
    }
    const std::string why = options_.renderer == Choice::Accelerated
                                ? (options_.rendererReason.empty() ? "asked for" : options_.rendererReason)
                                : "the machine draws in hardware";
    engine::Log::Info("Window: renderer " + name + on + " (accelerated: " + why + ")");
    return accelerated;
}

DesktopWindow::~DesktopWindow() {
    world_.screen().SetChangeHandler(nullptr);
    scene_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // SDL outlives the window (DesktopSession keeps it up for the process): nothing it queued for
    // this window may reach the next one.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void DesktopWindow::SyncSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    world_.screen().SetWindowSize(w, h);
    dirty_ = true;
}

void DesktopWindow::ApplyScreenRequest(int width, int height, int mode) {
    // Exclusive full screen would change the desktop's mode; a full-screen window looks the same to
    // the player and comes back cleanly.
    const auto m = static_cast<engine::FullScreenMode>(mode);
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (m == engine::FullScreenMode::Windowed || m == engine::FullScreenMode::MaximizedWindow) {
        SDL_SetWindowFullscreen(window_, 0);
        if (m == engine::FullScreenMode::MaximizedWindow) {
            SDL_MaximizeWindow(window_);
        } else if (width > 0 && height > 0) {
            // Back from full screen the game asks for a window of the display's size (the size the
            // full screen had): no window is that big, so the player gets the one they had before.
            SDL_DisplayMode desktop{};
            const bool known =
                SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &desktop) == 0;
            if (restoreWidth_ > 0 && known && (width >= desktop.w || height >= desktop.h)) {
                width = restoreWidth_;
                height = restoreHeight_;
            }
            SDL_SetWindowSize(window_, width, height);
        }
    } else {
        if (!full) SDL_GetWindowSize(window_, &restoreWidth_, &restoreHeight_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SyncSize();
}

void DesktopWindow::Handle(const SDL_Event& event) {
    engine::Input& input = world_.input();
    unchangedFrames_ = 0;
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    const auto pointer = [&](int x, int y) {
        // Window points to drawn pixels (they differ on high-density screens), origin at the bottom.
        const float sx = static_cast<float>(world_.screen().width()) / static_cast<float>(std::max(windowW, 1));
        const float sy = static_cast<float>(world_.screen().height()) / static_cast<float>(std::max(windowH, 1));
        return engine::Vec2{static_cast<float>(x) * sx,
                            static_cast<float>(world_.screen().height()) - static_cast<float>(y) * sy};
    };
    switch (event.type) {
        case SDL_QUIT: world_.application().Quit(0); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
                SyncSize();
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                dirty_ = true;
            }
            break;
        case SDL_MOUSEWHEEL:
            if (options_.playerInput) {
                const float notches =
                    event.wheel.preciseY != 0 ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
                input.QueueScroll(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
            }
            break;
        case SDL_MOUSEMOTION:
            if (options_.playerInput && event.motion.which != SDL_TOUCH_MOUSEID)
                input.QueuePointerMove(pointer(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as mouse events too (SDL makes them), so one pointer serves both.
            if (options_.playerInput && event.button.button == SDL_BUTTON_LEFT) {
                input.QueuePointerMove(pointer(event.button.x, event.button.y));
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    input.QueuePointerDown();
                else
                    input.QueuePointerUp();
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Every finger is a touch as well (a mini-game may read them all); the first one also
            // drives the primary pointer through the mouse events SDL makes from it.
            if (options_.playerInput)
                HandleFinger(event.tfinger, event.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                            : event.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                                         : engine::TouchPhase::Moved);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!options_.playerInput || event.key.repeat) break;
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                // The phone's back key reaches the game through the bridge, as on the phone.
                if (event.type == SDL_KEYDOWN) (void)game_.PressBackKey();
                break;
            }
            if (event.type == SDL_KEYDOWN && key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)) {
                engine::Screen& screen = world_.screen();
                screen.SetFullScreenMode(screen.fullScreen() ? engine::FullScreenMode::Windowed
                                                             : engine::FullScreenMode::FullScreenWindow);
                break;
            }
            if (const auto code = KeyCodeFromSdl(key)) {
                if (event.type == SDL_KEYDOWN)
                    input.QueueKeyDown(*code);
                else
                    input.QueueKeyUp(*code);
            }
            break;
        }
        default: break;
    }
}

void DesktopWindow::HandleFinger(const SDL_TouchFingerEvent& finger, engine::TouchPhase phase) {
    // Finger positions come as fractions of the window; the touch is in drawn pixels, origin at the bottom.
    const engine::Vec2 position{finger.x * static_cast<float>(world_.screen().width()),
                                (1 - finger.y) * static_cast<float>(world_.screen().height())};
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.sdl == finger.fingerId; });
    if (it == fingers_.end()) {
        if (phase != engine::TouchPhase::Began) return;  // a finger that came down before the window saw it
        // Ids are small and reused, as a phone numbers the fingers on its glass.
        int id = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.touch.fingerId == id; }))
            ++id;
        fingers_.push_back({finger.fingerId, {id, position, phase}});
    } else {
        it->touch.position = position;
        // A finger that came down and moved or lifted within one frame keeps its stronger phase.
        if (!(phase == engine::TouchPhase::Moved && it->touch.phase == engine::TouchPhase::Began))
            it->touch.phase = phase;
    }
    fingersMoved_ = true;
}

void DesktopWindow::PollEvents() {
    if (pending_) {
        const SDL_Event event = *pending_;
        pending_.reset();
        Handle(event);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    if (fingersMoved_) {
        std::vector<engine::Touch> touches;
        touches.reserve(fingers_.size());
        for (const Finger& f : fingers_) touches.push_back(f.touch);
        world_.input().QueueTouches(std::move(touches));
        // From the next frame on: lifted fingers are gone, the others stand still until they move.
        std::erase_if(fingers_, [](const Finger& f) { return f.touch.phase == engine::TouchPhase::Ended; });
        for (Finger& f : fingers_) f.touch.phase = engine::TouchPhase::Stationary;
        fingersMoved_ = false;
    }
}

void DesktopWindow::WaitUntil(std::chrono::steady_clock::time_point deadline) {
    while (!pending_) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<long long>(1, ms)))) pending_ = event;
    }
    // An event came early: it is handled at the next frame, which starts now.
}

double DesktopWindow::FrameSeconds(double fixedSeconds) {
    // Half a second without a change on screen, the window sleeps until the game's next timed thing
    // (World::SecondsUntilNextEvent) or an input, whichever comes first, and the frame then covers
    // the time slept. The sleep is capped, 50 ms at first and a quarter second after two seconds,
    // because components' own per-frame work is not in the game's timetable: what they start is
    // seen at most that late. Any change goes back to the fixed frame time.
    constexpr int kIdleAfterFrames = 30;
    constexpr int kDeepIdleAfterFrames = kIdleAfterFrames + 30;
    if (pending_ || unchangedFrames_ < kIdleAfterFrames) return fixedSeconds;
    const double cap = unchangedFrames_ >= kDeepIdleAfterFrames ? 0.25 : 0.05;
    const double due = world_.SecondsUntilNextEvent();
    if (!(due > fixedSeconds)) return fixedSeconds;  // work is due in the next frame
    const double sleep = std::min(due, cap);
    const auto start = std::chrono::steady_clock::now();
    WaitUntil(start +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(sleep)));
    const double slept = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Woken early by an input: the frame is as long as the wait was, and at least the fixed one.
    return std::max(fixedSeconds, std::min(slept, sleep));
}

bool DesktopWindow::Present() {
    const std::uint64_t digest = scene_->Digest(world_, effectOverride_);
    if (!dirty_ && digest == lastDigest_ && framesDrawn_ > 0) {
        ++unchangedFrames_;
        return false;
    }
    unchangedFrames_ = 0;
    // A scripted run steps frames far faster than anyone watches: it shows ten frames a second of
    // its progress, and a screenshot draws what was skipped.
    const auto now = std::chrono::steady_clock::now();
    if (!options_.playerInput && !options_.logFrames && !options_.audit && framesDrawn_ > 0 &&
        now - lastShown_ < std::chrono::milliseconds(100))
        return false;
    lastDigest_ = digest;
    lastShown_ = now;
    Redraw();
    return true;
}

void DesktopWindow::Redraw() {
    if (DrawOffscreen()) Show();
}

void DesktopWindow::Show() {
    if (frame_) {
        // A frame of another size than the window (a scripted `resize` leaves the real window as
        // it is) is stretched over it, as the window system would show it.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    dirty_ = false;
    ++framesDrawn_;
    if (options_.logFrames) engine::Log::Info("Window: frame " + std::to_string(framesDrawn_) + " shown");
}

bool DesktopWindow::DrawOffscreen() {
    // Straight into the window's back buffer when the frame is the window's size: a frame texture
    // of its own would cost a frame's pixels (8 MiB at 1920 × 1080) and a full copy every frame.
    const int w = std::max(1, world_.screen().width()), h = std::max(1, world_.screen().height());
    int outW = 0, outH = 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (outW == w && outH == h) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    } else if (!frame_ || drawnWidth_ != w || drawnHeight_ != h) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frame_) return false;
    }
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    scene_->Draw(world_, w, h, effectOverride_);
    drawnWidth_ = w;
    drawnHeight_ = h;
    return true;
}

std::shared_ptr<engine::Texture2D> DesktopWindow::Capture() {
    // What the player sees now: a frame the pacing skipped is drawn and shown first. What was
    // shown is gone from the back buffer once presented, so the frame is drawn again to be read.
    const std::uint64_t digest = scene_->Digest(world_, effectOverride_);
    const bool changed = framesDrawn_ == 0 || dirty_ || digest != lastDigest_;
    if (changed) {
        lastDigest_ = digest;
        lastShown_ = std::chrono::steady_clock::now();
    }
    if (!DrawOffscreen()) return nullptr;  // leaves the frame's target set
    const int w = drawnWidth_, h = drawnHeight_;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const SDL_Rect area{0, 0, w, h};
    const int read = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ABGR8888, rgba.data(), w * 4);
    SDL_SetRenderTarget(renderer_, nullptr);
    if (changed) Show();
    if (read != 0) {
        engine::Log::Error(std::string("Window: the frame cannot be read back: ") + SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const std::size_t row = static_cast<std::size_t>(w);
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(h - 1 - y) * row,
                    rgba.data() + static_cast<std::size_t>(y) * row * 4, row * 4);
    for (auto& p : pixels) p.a = 255;  // what the player saw is opaque
    texture->SetPixels32(pixels);
    texture->Apply();
    texture->name = "Screenshot";
    return texture;
}

}  // namespace veyra::desktop
