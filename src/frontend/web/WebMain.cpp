// The browser build's program. The page (shell.html) mounts the data folder from IndexedDB, fetches
// an input script when the address asks for one, and then calls main with the command line the
// native window would get. A played game runs one frame per browser frame callback; a scripted run
// steps through its script at once, as headless does, and both end with the line "Veyra exit N".

#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <emscripten.h>
#include <memory>
#include <string>
#include <vector>

#include "frontend/common/CommandLine.h"
#include "frontend/common/EngineBridge.h"
#include "frontend/desktop/DesktopSession.h"
#include "frontend/desktop/MixerAudioOutput.h"
#include "frontend/headless/HeadlessRunner.h"
#include "frontend/web/FetchedSoundOutput.h"
#include "platform/core/Math.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/media/MediaBackEnds.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/ScriptEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Png.h"
#include "platform/ui/RectTransformUtility.h"

// library.js: brings in the emscripten helpers SDL's inline JavaScript calls.
extern "C" void veyra_web_library();

namespace {

using namespace veyra;

struct WebGame {
    frontend::Options options;
    frontend::FrontEndHooks hooks;
    std::unique_ptr<desktop::DesktopSession> session;
    frontend::GameControls* controls = nullptr;
    engine::World* world = nullptr;
    std::unique_ptr<frontend::GameRun> run;
    double lastFrame = 0;  // seconds, the page's clock
    double due = 0;        // the length of the next frame, stretched while nothing changes
    std::uint64_t drawn = 0;
    int unchangedFrames = 0;
    bool timerPaced = false;
};

WebGame* g_game = nullptr;

void Exited(int status) {
    std::printf("Veyra exit %d\n", status);
    std::fflush(stdout);
    EM_ASM(
        {
            if (Module.veyraExited) Module.veyraExited($0);
        },
        status);
}

void EndPlay() {
    emscripten_cancel_main_loop();
    const int status = g_game->run->Finish();
    g_game->run.reset();
    g_game->world = nullptr;
    g_game->controls = nullptr;
    Exited(status);
}

// The window's rule for an idle game, without its sleep (a browser must never block): half a second
// without a change on screen, the next frame waits for the game's next timed thing or an input,
// at most 50 ms, and a quarter second after two seconds; any change is back at the fixed frame.
double NextFrameSeconds(WebGame& game, bool input) {
    const std::uint64_t drawn = game.session->window().framesDrawn();
    if (input || drawn != game.drawn)
        game.unchangedFrames = 0;
    else
        ++game.unchangedFrames;
    game.drawn = drawn;
    constexpr int kIdleAfterFrames = 30;
    constexpr int kDeepIdleAfterFrames = kIdleAfterFrames + 30;
    const double fixed = game.options.fixedDt;
    if (game.unchangedFrames < kIdleAfterFrames) return fixed;
    const double cap = game.unchangedFrames < kDeepIdleAfterFrames ? 0.05 : 0.25;
    return std::clamp(game.world->SecondsUntilNextEvent(), fixed, cap);
}

// One browser frame callback. While the picture stands still, most callbacks only look at the
// clock and the event queue.
void Frame() {
    WebGame& game = *g_game;
    const double now = emscripten_get_now() / 1000.0;
    const double elapsed = now - game.lastFrame;
    const bool input = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    if (!input && elapsed + 0.002 < game.due) return;
    game.lastFrame = now;
    // A tab in the background gets no callbacks; coming back, the game goes on from where it was.
    const double seconds = std::clamp(elapsed, game.options.fixedDt, 0.25);
    if (!game.run->PlayFrame(seconds)) {
        EndPlay();
        return;
    }
    game.due = NextFrameSeconds(game, input);
    // A long frame asks for no animation frames at all (the page then costs the browser nothing),
    // just one timer; an input wakes the loop at once (veyra_wake).
    const bool idle = game.due > 2 * game.options.fixedDt;
    if (idle != game.timerPaced) {
        game.timerPaced = idle;
        if (!idle) emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
    if (idle) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(game.due * 1000));
}

}  // namespace

extern "C" {

// An input came (the page listens to touches, the pointer and keys): the next frame is now.
EMSCRIPTEN_KEEPALIVE void veyra_wake() {
    if (!g_game || !g_game->run || !g_game->timerPaced) return;
    g_game->timerPaced = false;
    g_game->due = 0;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

// The phone's back key: the page's Back button (history) sends it.
EMSCRIPTEN_KEEPALIVE int veyra_back() { return g_game && g_game->controls && g_game->controls->PressBackKey() ? 1 : 0; }

// An object's rectangle on the screen, for tests that tap it: "x y width height screenWidth
// screenHeight" in drawn pixels from the lower left, or "" when there is no such object on screen.
// "choice N" names the button of the N-th visible choice (from 1), as the input scripts' `choose`.
EMSCRIPTEN_KEEPALIVE const char* veyra_rect(const char* path) {
    static std::string answer;
    answer.clear();
    if (!g_game || !g_game->world) return answer.c_str();
    const engine::GameObject* object = nullptr;
    if (const std::string name = path; name.rfind("choice ", 0) == 0) {
        const auto choices = g_game->controls->VisibleChoices();
        const std::size_t n = static_cast<std::size_t>(std::atoi(name.c_str() + 7));
        if (n >= 1 && n <= choices.size() && choices[n - 1].button) object = &choices[n - 1].button->gameObject();
    } else {
        object = g_game->world->Find(path);
    }
    if (!object || !object->activeInHierarchy()) return answer.c_str();
    const auto rect = engine::ScreenRect(*object);
    if (!rect) return answer.c_str();
    const engine::Screen& screen = g_game->world->screen();
    answer = std::to_string(rect->x) + " " + std::to_string(rect->y) + " " + std::to_string(rect->width) + " " +
             std::to_string(rect->height) + " " + std::to_string(screen.width()) + " " +
             std::to_string(screen.height());
    return answer.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    using namespace veyra::frontend;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "veyra: %s\n", parsed.error.c_str());
        Exited(2);
        return 2;
    }
    veyra_web_library();
    static WebGame game;
    g_game = &game;
    game.options = parsed.options;
    const bool scripted = !game.options.inputPath.empty();
    if (scripted) {
        // A script's pointer strokes are pixels of the headless screen: the canvas is that size,
        // one drawn pixel to one page pixel.
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
        // A clip heard through a sound device lasts as long as the device takes to play it, which
        // real time decides: a scripted run stays silent, as natively without a device, so that
        // its log is the same every time.
        SDL_setenv("SDL_AUDIODRIVER", "none", 1);
    }
    // The page's own keys (Back, reload) stay the browser's; the game's keys reach the game.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    FrontEndHooks& hooks = game.hooks;
    hooks.name = "web";
    hooks.interactive = !scripted;
    hooks.start = [](engine::World& world, EngineBridge& bridge) -> std::string {
        desktop::WindowOptions window;
        window.contentPath = game.options.contentPath;
        window.playerInput = game.options.inputPath.empty();
        window.width = world.screen().width();
        window.height = world.screen().height();
        auto started = desktop::DesktopSession::Start(world, bridge, window);
        if (!started) return started.message();
        game.session = std::move(*started);
        // Music is fetched when first played (FetchedSoundOutput); a scripted run is silent and
        // fetches nothing.
        if (window.playerInput)
            engine::MediaBackEnds::SetAudioFactory([] {
                return std::make_unique<web::FetchedSoundOutput>(std::make_unique<desktop::MixerAudioOutput>(false));
            });
        game.controls = &bridge;
        game.world = &world;
        return {};
    };
    hooks.pollEvents = [] { game.session->window().PollEvents(); };
    hooks.present = [](engine::World&) { game.session->window().Present(); };
    hooks.stop = [] {
        engine::ScriptEngine::Destroy();
        game.session.reset();
    };
    // As headless: a picture's pixels are decoded when first drawn, not all at load (a quarter
    // second of the boot in a browser), and the content, which nothing writes into, is listed once.
    engine::SetContentPictureDecoding(engine::PictureDecoding::OnFirstUse);
    static const engine::ResourceLoader::ListingScope listings;
    int status = 0;
    game.run = GameRun::Start(game.options, hooks, status);
    if (!game.run) {
        Exited(status);
        return status;
    }
    if (scripted) {
        status = game.run->Play();
        game.run.reset();
        Exited(status);
        return status;
    }
    game.lastFrame = emscripten_get_now() / 1000.0;
    game.due = game.options.fixedDt;
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
