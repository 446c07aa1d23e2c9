// The whole demo as it ships (content/ read when the benchmark runs, so the figures follow the
// story as it grows), headless:
//   BM_DemoBootToTitle   process start until the title menu shows, then quit (goals: ≤ 8 ms; peak
//                        memory ≤ 12 MiB, taken by GNU time; cpu_ms is the process's own CPU time)
//   BM_DemoLint          `veyra lint` over the whole demo, process start to exit (goal: ≤ 20 ms)
//   BM_DemoSceneCheck    the scene half of that lint alone, in this process: every scene file of the
//                        demo read, parsed and built in a scratch world, as `veyra lint` does (CPU)
// VEYRA_BINARY and VEYRA_SOURCE_DIR override where the binary and the content are.

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "VeyraProcess.h"
#include "app/GameBoot.h"
#include "platform/scene/SceneLoader.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/setup/EngineServices.h"
#include "platform/ui/Png.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

void BM_DemoBootToTitle(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("veyra-demo-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path input = dir / "input.txt";
    std::ofstream(input) << "until \"Panel shown: TitleMenu\" 5\nquit\n";
    const std::vector<std::string> args = {
        "--content", bench::DemoContent().string(), "--data",  (dir / "data").string(),
        "--log",     (dir / "run.log").string(),    "--input", input.string()};
    // A player's second start: the first one wrote the preferences and the saves.
    if (bench::RunVeyra(args, false).status != 0) state.SkipWithError("the demo did not reach its title");
    long peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        const bench::ProcessRun run = bench::RunVeyra(args, false);
        if (run.status != 0) {
            state.SkipWithError(("veyra exited with status " + std::to_string(run.status)).c_str());
            break;
        }
        cpu += run.cpuSeconds;
    }
    peak = bench::RunVeyra(args, true).peakKiB;
    if (peak > 0) state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
    if (state.iterations() > 0) state.counters["cpu_ms"] = cpu * 1000.0 / static_cast<double>(state.iterations());
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_DemoBootToTitle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DemoLint(benchmark::State& state) {
    const std::vector<std::string> args = {"lint", "--content", bench::DemoContent().string()};
    double cpu = 0;
    for (auto _ : state) {
        const bench::ProcessRun run = bench::RunVeyra(args, false);
        if (run.status != 0) {
            state.SkipWithError(("veyra lint exited with status " + std::to_string(run.status)).c_str());
            break;
        }
        cpu += run.cpuSeconds;
    }
    if (state.iterations() > 0) state.counters["cpu_ms"] = cpu * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DemoLint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DemoSceneCheck(benchmark::State& state) {
    veyra::RegisterGame();
    engine::ConfigureScriptEngine();
    const engine::PictureDecoding before = engine::ContentPictureDecoding();
    engine::SetContentPictureDecoding(engine::PictureDecoding::OnFirstUse);
    std::size_t problems = 0;
    for (auto _ : state) {
        const engine::ResourceLoader::ListingScope listings;
        engine::SceneLoader scenes(bench::DemoContent().string());
        problems = scenes.CheckAllScenes().size();
    }
    engine::SetContentPictureDecoding(before);
    if (problems != 0) state.SkipWithError("the demo's scenes have problems");
}
BENCHMARK(BM_DemoSceneCheck)->Unit(benchmark::kMillisecond);

}  // namespace
