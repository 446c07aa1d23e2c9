#include "app/GameBoot.h"

#include "platform/core/Log.h"
#include "platform/script/EngineServices.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/scripts/ScriptManager.h"

namespace veyra {

engine::Task<> BootGame(engine::World& world, std::string contentPath) {
    engine::ConfigureScriptEngine();
    co_await engine::ScriptEngine::InitializeAsync(world, std::move(contentPath));
    if (!engine::ScriptEngine::Initialized()) co_return;
    engine::Log::Info("Script engine initialised");
    // Until the title screen exists, a run goes straight into the story.
    auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>();
    auto* scripts = engine::ScriptEngine::GetService<engine::ScriptManager>();
    if (!player || !scripts || scripts->startGameScriptName().empty()) {
        engine::Log::Error("Can't start new game: specify start script name in scripts configuration.");
        co_return;
    }
    co_await player->PreloadAndPlayAsync(scripts->startGameScriptName());
}

}  // namespace veyra
