// The whole demo as it ships (content/ read when the benchmark runs, so the figures follow the
// story as it grows), headless:
//   BM_DemoBootToTitle   process start until the title menu shows, then quit (goals: ≤ 8 ms; peak
//                        memory ≤ 12 MiB, taken by GNU time; cpu_ms is the process's own CPU time)
//   BM_DemoLint          `veyra lint` over the whole demo, process start to exit (goal: ≤ 20 ms)
// VEYRA_BINARY and VEYRA_SOURCE_DIR override where the binary and the content are.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path Binary() {
    if (const char* path = std::getenv("VEYRA_BINARY"); path && *path) return path;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "veyra";
}

fs::path Content() {
    if (const char* source = std::getenv("VEYRA_SOURCE_DIR"); source && *source) return fs::path(source) / "content";
    return fs::path(__FILE__).parent_path().parent_path() / "content";
}

struct Run {
    int status = -1;     // exit status, or -1 when it could not be started or did not exit normally
    long peakKiB = 0;    // 0 when not measured
    double cpuSeconds = 0;
};

// A spawned child's own wait4 peak counts its parent's pages until it execs, so the peak comes from
// GNU time (a small process of its own) when it is installed; CPU time from wait4 is the child's.
constexpr const char* kTime = "/usr/bin/time";

Run Spawn(const std::vector<std::string>& args, bool measurePeak) {
    const std::string peakFile = (fs::temp_directory_path() / ("veyra-demo-peak-" + std::to_string(::getpid()))).string();
    measurePeak = measurePeak && ::access(kTime, X_OK) == 0;
    std::vector<std::string> all;
    if (measurePeak) all = {kTime, "-f", "%M", "-o", peakFile};
    all.push_back(Binary().string());
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Run run;
    if (started != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return run;
    run.status = WEXITSTATUS(status);
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (measurePeak) {
        std::ifstream in(peakFile);
        std::string line;
        while (std::getline(in, line))  // a note about the exit status may come first
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) run.peakKiB = std::stol(line);
        fs::remove(peakFile);
    }
    return run;
}

void BM_DemoBootToTitle(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("veyra-demo-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path input = dir / "input.txt";
    std::ofstream(input) << "until \"Panel shown: TitleMenu\" 5\nquit\n";
    const std::vector<std::string> args = {"--content", Content().string(), "--data", (dir / "data").string(),
                                           "--log", (dir / "run.log").string(), "--input", input.string()};
    // A player's second start: the first one wrote the preferences and the saves.
    if (Spawn(args, false).status != 0) state.SkipWithError("the demo did not reach its title");
    long peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        const Run run = Spawn(args, false);
        if (run.status != 0) {
            state.SkipWithError(("veyra exited with status " + std::to_string(run.status)).c_str());
            break;
        }
        cpu += run.cpuSeconds;
    }
    peak = Spawn(args, true).peakKiB;
    if (peak > 0) state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
    if (state.iterations() > 0) state.counters["cpu_ms"] = cpu * 1000.0 / static_cast<double>(state.iterations());
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_DemoBootToTitle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DemoLint(benchmark::State& state) {
    const std::vector<std::string> args = {"lint", "--content", Content().string()};
    double cpu = 0;
    for (auto _ : state) {
        const Run run = Spawn(args, false);
        if (run.status != 0) {
            state.SkipWithError(("veyra lint exited with status " + std::to_string(run.status)).c_str());
            break;
        }
        cpu += run.cpuSeconds;
    }
    if (state.iterations() > 0) state.counters["cpu_ms"] = cpu * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DemoLint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
