#include "frontend/desktop/DesktopSession.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <cstdlib>

#include "frontend/desktop/FontTextMeasurer.h"
#include "frontend/desktop/MixerAudioOutput.h"
#include "frontend/desktop/MovieDecoder.h"
#include "platform/core/Log.h"
#include "platform/media/MediaBackEnds.h"
#include "platform/ui/Texture2D.h"

namespace veyra::desktop {

engine::Expected<std::unique_ptr<DesktopSession>> DesktopSession::Start(engine::World& world,
                                                                        frontend::GameControls& game,
                                                                        WindowOptions options) {
    std::unique_ptr<DesktopSession> session(new DesktopSession());
    // Without a session bus (a bare X server, CI) SDL's D-Bus use would try to start one, which costs
    // a tenth of a second and gives nothing.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (options.renderer == WindowOptions::Renderer::Software) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // The window's own surface through shared memory, not through a GL context of its own.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        // An earlier session in this process may have asked for software.
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    // SDL, its font renderer and its decoders stay up for the life of the process once started:
    // shutting them down unloads the X and sound libraries SDL loaded, whose allocations would then
    // look lost, and a later session would load them all again.
    static bool started = false;
    if (!started) {
        const auto noDisplay = [](const std::string& why) {
            return engine::Fail(std::string("cannot open a window (is there a display? DISPLAY=") +
                                (SDL_getenv("DISPLAY") ? SDL_getenv("DISPLAY") : "") + "): " + why);
        };
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
        // Without a display SDL falls back to drawing off screen, where nobody would see the game;
        // that only counts when asked for by name (SDL_VIDEODRIVER).
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !SDL_getenv("SDL_VIDEODRIVER")) {
            SDL_Quit();
            return noDisplay("no window system, only SDL's " + driver + " driver");
        }
        if (TTF_Init() != 0) return engine::Fail(std::string("cannot start the font renderer: ") + TTF_GetError());
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
        started = true;
    }
    auto window = DesktopWindow::Open(world, game, options);
    if (!window) return window.error();
    session->window_ = std::move(*window);

    // The sound device opens when the first clip that has sound plays (see MixerAudioOutput), so a
    // game of stand-in clips never keeps a mixer thread awake.
    const bool scripted = !options.playerInput;
    engine::MediaBackEnds::SetAudioFactory([scripted] { return std::make_unique<MixerAudioOutput>(scripted); });
    const std::string contentPath = options.contentPath;
    engine::MediaBackEnds::SetMovieFactory([contentPath] { return std::make_unique<MovieDecoder>(contentPath); });
    DesktopWindow* raw = session->window_.get();
    engine::MediaBackEnds::SetFrameCapture([raw] { return raw->Capture(); });
    engine::TextMeasurer::Install(std::make_unique<FontTextMeasurer>(raw->fonts()));
    return session;
}

DesktopSession::~DesktopSession() {
    engine::TextMeasurer::Install(nullptr);
    engine::MediaBackEnds::Reset();
    window_.reset();
    MixerAudioOutput::CloseDevice();
}

}  // namespace veyra::desktop
