// The whole binary as a player or CI starts it: process start to exit, wall time. Spawns the veyra
// built beside this benchmark (build/veyra next to build/bench/veyra_bench) over the demo content.
//   BM_BootToFirstLine  boot to the title, start a new game, quit at its first printed line (goal: < 50 ms)
//   BM_BootAndQuit      boot and quit at once: the floor under the one above
//   BM_LintDemo         veyra lint over the demo content (goal: < 100 ms)
// VEYRA_BINARY and VEYRA_SOURCE_DIR override where the binary and the content are.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "VeyraProcess.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path Scratch() {
    const fs::path dir = fs::temp_directory_path() / ("veyra-frontend-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

void RunGame(benchmark::State& state, const std::string& inputScript) {
    const fs::path dir = Scratch();
    const fs::path input = dir / (std::to_string(state.range(0)) + "-input.txt");
    std::ofstream(input) << inputScript;
    const std::vector<std::string> args = {
        "--content", bench::DemoContent().string(), "--data",  (dir / "data").string(),
        "--log",     (dir / "run.log").string(),    "--input", input.string()};
    for (auto _ : state) {
        if (const int status = bench::RunVeyra(args).status; status != 0) {
            state.SkipWithError(
                ("veyra exited with status " + std::to_string(status) + "; see " + (dir / "run.log").string()).c_str());
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void BM_BootToFirstLine(benchmark::State& state) {
    // Through the title screen, as every run starts there.
    RunGame(state,
            "until \"Panel shown: TitleMenu\" 5\nclick /UI/ModalUI/TitleMenu/NewGame\n"
            "until \"Printed: The rain had not stopped for three days.\" 5\nquit\n");
}
BENCHMARK(BM_BootToFirstLine)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BootAndQuit(benchmark::State& state) { RunGame(state, "quit\n"); }
BENCHMARK(BM_BootAndQuit)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LintDemo(benchmark::State& state) {
    const std::vector<std::string> args = {"lint", "--content", bench::DemoContent().string()};
    for (auto _ : state) {
        if (const int status = bench::RunVeyra(args).status; status != 0) {
            state.SkipWithError(("veyra lint exited with status " + std::to_string(status)).c_str());
            break;
        }
    }
}
BENCHMARK(BM_LintDemo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
