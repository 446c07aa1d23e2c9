#include "frontend/desktop/DesktopRunner.h"

#include <cstdlib>
#include <filesystem>
#include <tuple>
#include <utility>

#include "frontend/common/EngineBridge.h"
#include "frontend/desktop/DesktopSession.h"
#include "frontend/headless/HeadlessRunner.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"

namespace veyra::frontend {

namespace {

// VEYRA_RENDERER=software|accelerated|automatic forces a renderer; VEYRA_SOFTWARE_RENDERER (set to
// anything) is the older way of asking for software.
engine::Expected<std::pair<desktop::WindowOptions::Renderer, std::string>> ChosenRenderer() {
    using Renderer = desktop::WindowOptions::Renderer;
    if (const char* name = std::getenv("VEYRA_RENDERER"); name && *name) {
        const std::string chosen = name;
        if (chosen == "software") return std::pair{Renderer::Software, std::string("VEYRA_RENDERER=software")};
        if (chosen == "accelerated") return std::pair{Renderer::Accelerated, std::string("VEYRA_RENDERER=accelerated")};
        if (chosen != "automatic" && chosen != "auto")
            return engine::Fail("VEYRA_RENDERER is '" + chosen + "'; it takes software, accelerated or automatic");
    } else if (std::getenv("VEYRA_SOFTWARE_RENDERER")) {
        return std::pair{Renderer::Software, std::string("VEYRA_SOFTWARE_RENDERER is set")};
    }
    return std::pair{Renderer::Automatic, std::string()};
}

}  // namespace

int RunDesktop(const Options& options) {
    std::unique_ptr<desktop::DesktopSession> session;
    FrontEndHooks hooks;
    hooks.name = "window";
    hooks.interactive = options.inputPath.empty();
    hooks.start = [&](engine::World& world, EngineBridge& bridge) -> std::string {
        desktop::WindowOptions window;
        window.contentPath = std::filesystem::absolute(options.contentPath).string();
        // A scripted run is the script's: the player's mouse and keys would make it unrepeatable.
        window.playerInput = options.inputPath.empty();
        window.logFrames = std::getenv("VEYRA_LOG_FRAMES") != nullptr;
        if (auto chosen = ChosenRenderer(); !chosen)
            return chosen.message();
        else
            std::tie(window.renderer, window.rendererReason) = *chosen;
        window.audit = options.audit;
        if (!window.playerInput) {
            // A script's pointer coordinates are screen pixels of the headless screen: the window
            // starts at that size so they land where they do headless (`resize` changes it).
            window.width = world.screen().width();
            window.height = world.screen().height();
        }
        auto started = desktop::DesktopSession::Start(world, bridge, window);
        if (!started) return started.message();
        session = std::move(*started);
        return {};
    };
    hooks.pollEvents = [&] { session->window().PollEvents(); };
    hooks.present = [&](engine::World&) { session->window().Present(); };
    if (options.audit)
        hooks.drawnPictures = [&]() -> const std::vector<engine::DrawnPicture>* {
            return &session->window().drawnPictures();
        };
    hooks.waitUntil = [&](std::chrono::steady_clock::time_point deadline) { session->window().WaitUntil(deadline); };
    hooks.frameSeconds = [&](double fixedSeconds) { return session->window().FrameSeconds(fixedSeconds); };
    hooks.stop = [&] {
        // The engine's services hold the mixer output and the movie decoder: they go first.
        engine::ScriptEngine::Destroy();
        session.reset();
    };
    return RunGame(options, hooks);
}

}  // namespace veyra::frontend
