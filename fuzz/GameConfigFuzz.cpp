// The content's game.json: reading it and starting every engine service on what it holds never
// crashes or hangs, whatever its shape (numbers out of range, deep nesting, sections of the wrong
// type). A text the reader accepts starts the engine or is refused with a message; never more.

#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/core/FileIO.h"
#include "platform/core/World.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/setup/EngineServices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const bool configured = [] {
        engine::ConfigureScriptEngine();
        return true;
    }();
    (void)configured;
    const std::filesystem::path content = fuzz::Scratch() / "content";
    const std::filesystem::path saves = fuzz::Scratch() / "data";
    std::error_code ec;
    std::filesystem::remove_all(saves, ec);
    if (!engine::FileIO::WriteAtomic(content / "game.json", fuzz::Text(data, size)))
        fuzz::Broken("cannot write game.json");

    const auto config = engine::EngineConfiguration::Load(content.string());
    if (!config) {
        if (config.message().empty()) fuzz::Broken("game.json was refused without a reason");
        return 0;
    }
    (void)config->json.dump();
    engine::World world(engine::WorldOptions{.dataPath = saves.string(), .realClock = [] { return 0.0; }});
    {
        auto task = engine::ScriptEngine::InitializeAsync(world, content.string());
        for (int frame = 0; frame < 120 && !task.IsCompleted(); ++frame) world.Tick(1.0 / 60.0);
    }
    engine::ScriptEngine::Destroy();
    return 0;
}
