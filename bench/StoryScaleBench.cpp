// How the script tools hold up as a story grows: one 100,000-line script.
//   BM_FindLateLabel           one jump target looked up near the end of the script (goal: ≤ 1 µs)
//   BM_Lint100kLines           `veyra lint` over the demo content plus the long script, process start to
//                              exit (goal: ≥ 5 M lines/s end to end)
//   BM_LintScripts100k         the script half of that lint, in this process: the demo's scripts and the
//                              long one read and checked, no scenes, no process around it
//   BM_BootToFirstLine100k     the demo's boot to its first printed line with the long script appended
//                              to the start script; reports the peak memory the long script adds per
//                              line (goals: ≤ 40 ms, ≤ 200 bytes per loaded line)
// VEYRA_BINARY and VEYRA_SOURCE_DIR override where the binary and the content are.

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "VeyraProcess.h"
#include "app/GameBoot.h"
#include "platform/script/lint/ScriptLinter.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/scripts/ScriptParser.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 100000;

// A chapter's mix: mostly dialogue and narration, a command every few lines (jumps among them, all
// to labels that exist), labels, comments and blank lines between scenes. Resources are the demo's.
std::string LongScript(const std::string& labelPrefix) {
    std::string text;
    text.reserve(kLines * 48);
    int lastLabel = 0;
    for (int i = 0; i < kLines; ++i) {
        switch (i % 20) {
            case 0:
                text += "# " + labelPrefix + std::to_string(i) + "\n";
                lastLabel = i;
                break;
            case 1: text += "@back Backgrounds/Forest\n"; break;
            case 2: text += "@bgm Music/Rain volume:0.6\n"; break;
            case 3: text += "; the rain gets heavier\n"; break;
            case 9: text += "@SetCustomVariable \"score = score + 1\" if:\"score < 100\"\n"; break;
            case 12: text += "@Wait 0.5\n"; break;
            case 15: text += "@Goto ." + labelPrefix + std::to_string(lastLabel) + " if:\"score > 1000\"\n"; break;
            case 19: text += "\n"; break;
            default:
                text += (i % 2 ? "Kai: " : "Morwen: ") + std::string("The lantern swayed between the trees, line ") +
                        std::to_string(i) + ".\n";
        }
    }
    return text;
}

// The demo content in a scratch folder, the long script appended to the start script (after its
// last line, so the story still opens as it does).
fs::path LongContent() {
    const fs::path dir = fs::temp_directory_path() / ("veyra-scale-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(bench::DemoContent(), dir / "content", fs::copy_options::recursive);
    std::ofstream(dir / "content" / "scripts" / "Prologue.txt", std::ios::app) << "\n@Stop\n" << LongScript("Long");
    return dir;
}

void BM_FindLateLabel(benchmark::State& state) {
    const auto parsed = engine::ScriptParser::Parse("Long", LongScript("Scene"));
    const std::string late = "Scene" + std::to_string(kLines - 20);
    if (!parsed.script.FindLabel(late)) state.SkipWithError("the late label is missing");
    for (auto _ : state) benchmark::DoNotOptimize(parsed.script.FindLabel(late));
}
BENCHMARK(BM_FindLateLabel);

void BM_Lint100kLines(benchmark::State& state) {
    const fs::path dir = LongContent();
    const std::vector<std::string> args = {"lint", "--content", (dir / "content").string()};
    for (auto _ : state) {
        if (const bench::ProcessRun run = bench::RunVeyra(args); run.status != 0) {
            state.SkipWithError(("veyra lint exited with status " + std::to_string(run.status)).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    fs::remove_all(dir);
}
BENCHMARK(BM_Lint100kLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LintScripts100k(benchmark::State& state) {
    const fs::path dir = LongContent();
    veyra::RegisterGame();
    engine::CommandRegistry commands;
    engine::ScriptPlayer::RegisterAllCommands(commands);
    for (auto _ : state) {
        const auto problems = engine::ScriptLinter::Lint((dir / "content").string(), commands);
        if (!problems.empty()) {
            state.SkipWithError(problems.front().ToString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    fs::remove_all(dir);
}
BENCHMARK(BM_LintScripts100k)->Unit(benchmark::kMillisecond);

bench::ProcessRun BootToFirstLine(const fs::path& dir, const fs::path& content) {
    const fs::path input = dir / "input.txt";
    std::ofstream(input) << "until \"Panel shown: TitleMenu\" 5\nclick /UI/ModalUI/TitleMenu/NewGame\n"
                            "until \"Printed: The rain had not stopped for three days.\" 5\nquit\n";
    return bench::RunVeyra({"--content", content.string(), "--data", (dir / "data").string(), "--log",
                            (dir / "run.log").string(), "--input", input.string()},
                           true);
}

void BM_BootToFirstLine100k(benchmark::State& state) {
    const fs::path dir = LongContent();
    long peak = 0;
    for (auto _ : state) {
        const bench::ProcessRun run = BootToFirstLine(dir, dir / "content");
        if (run.status != 0) {
            state.SkipWithError(("veyra exited with status " + std::to_string(run.status)).c_str());
            break;
        }
        peak = std::max(peak, run.peakKiB);
    }
    // The floor: the same boot over the demo as it ships.
    const bench::ProcessRun plain = BootToFirstLine(dir, bench::DemoContent());
    if (peak > 0 && plain.peakKiB > 0) {
        state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
        state.counters["bytes_per_line"] = static_cast<double>(peak - plain.peakKiB) * 1024.0 / kLines;
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_BootToFirstLine100k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
