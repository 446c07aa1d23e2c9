#include "app/GameBoot.h"

#include "platform/core/Log.h"
#include "platform/script/EngineServices.h"
#include "platform/script/ScriptEngine.h"

namespace veyra {

engine::Task<> BootGame(engine::World& world, std::string contentPath) {
    engine::ConfigureScriptEngine();
    co_await engine::ScriptEngine::InitializeAsync(world, std::move(contentPath));
    if (engine::ScriptEngine::Initialized()) engine::Log::Info("Script engine initialised");
}

}  // namespace veyra
