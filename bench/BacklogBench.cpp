// The history as a long play leaves it, on the whole demo engine (headless, its panels from game.json):
//   BM_AddBacklogEntry           one printed line joining the backlog: its entry view built from the
//                                template file under the backlog's list (the oldest dropped past the cap)
//   BM_IdleFrameWithFullBacklog  one World::Tick while a line is shown and nothing else happens, with
//                                /range entries in the backlog (goal: idle costs the same whatever it holds)

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "VeyraProcess.h"
#include "app/GameBoot.h"
#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/backlog/BacklogPanel.h"
#include "platform/script/ui/UIManager.h"

namespace {

using namespace engine;

// The demo engine up, its backlog panel found; runs `body` and tears the engine down.
template <typename Body>
void OnTheDemoEngine(benchmark::State& state, Body body) {
    const auto data = std::filesystem::temp_directory_path() / ("veyra-backlog-bench-" + std::to_string(::getpid()));
    {
        WorldOptions options;
        options.dataPath = data.string();
        World world(std::move(options));
        world.application().SetContentPath(bench::DemoContent().string());
        veyra::RegisterGame();
        auto init = ScriptEngine::InitializeAsync(world, bench::DemoContent().string());
        for (int i = 0; i < 600 && !init.IsCompleted(); ++i) world.Tick(1.0 / 60);
        auto* ui = ScriptEngine::GetService<UIManager>();
        BacklogPanel* backlog = ui ? ui->GetUI<BacklogPanel>() : nullptr;
        if (!ScriptEngine::Initialized() || !backlog || !backlog->messagesContainer.get()) {
            state.SkipWithError("the demo engine and its backlog did not come up");
        } else {
            body(world, *backlog);
        }
        ScriptEngine::Destroy();
        world.Tick(1.0 / 60);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

PrintedMessage Line(int i) {
    PrintedMessage message;
    message.authorId = i % 2 ? "Kai" : "Morwen";
    message.authorName = message.authorId;
    message.text = "The lantern swayed between the trees, line " + std::to_string(i) + ".";
    message.scriptName = "Prologue";
    message.lineNumber = i;
    return message;
}

void BM_AddBacklogEntry(benchmark::State& state) {
    OnTheDemoEngine(state, [&](World& world, BacklogPanel& backlog) {
        for (int i = 0; i < backlog.maxMessages; ++i) backlog.AddMessage(Line(i));
        world.Tick(1.0 / 60);
        int i = 0;
        for (auto _ : state) {
            backlog.AddMessage(Line(++i));
            if (i % 64 == 0) world.Tick(1.0 / 60);  // destroyed views go at the end of a frame
        }
    });
}
BENCHMARK(BM_AddBacklogEntry)->Unit(benchmark::kMicrosecond);

void BM_IdleFrameWithFullBacklog(benchmark::State& state) {
    OnTheDemoEngine(state, [&](World& world, BacklogPanel& backlog) {
        for (int i = 0; i < state.range(0); ++i) backlog.AddMessage(Line(i));
        for (int i = 0; i < 120; ++i) world.Tick(1.0 / 60);  // every fade and layout settled
        for (auto _ : state) world.Tick(1.0 / 60);
    });
}
BENCHMARK(BM_IdleFrameWithFullBacklog)->Arg(0)->Arg(250)->Unit(benchmark::kMicrosecond);

}  // namespace
