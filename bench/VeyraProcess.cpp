/*
 * Starts the game binary as a child process and measures it: a whole run for exit status, CPU time
 * and peak memory, or the time until a log event reaches the screen. Both kinds of run redirect
 * the child's standard streams and reap it before they return, and a status still at -1 tells the
 * caller that the run failed. The idle measurement instead takes the pid of a process already
 * running and compares two readings from /proc around a sleep.
 */
#include "VeyraProcess.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program. Passing it to posix_spawn hands on variables set
// with setenv, such as VEYRA_LOG_FRAMES.
extern char** environ;

namespace bench {

namespace fs = std::filesystem;

namespace {
constexpr const char* kTime = "/usr/bin/time";
}

// An empty variable counts as unset. Otherwise two steps up from the running executable:
// build/x/bench/tool gives build/x/veyra.
fs::path VeyraBinary() {
    if (const char* path = std::getenv("VEYRA_BINARY"); path && *path) return path;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "veyra";
}

fs::path DemoContent() {
    if (const char* source = std::getenv("VEYRA_SOURCE_DIR"); source && *source) return fs::path(source) / "content";
    // A compiler cache may have made __FILE__ relative; benchmarks run from the repository root.
    const auto beside = fs::path(__FILE__).parent_path().parent_path() / "content";
    return beside.is_absolute() ? beside : fs::absolute("content");
}

ProcessRun RunProcess(const fs::path& binary, const std::vector<std::string>& args, bool measurePeak) {
    // The pid keeps benchmark processes running side by side from overwriting each other's file.
    const std::string peakFile =
        (fs::temp_directory_path() / ("veyra-bench-peak-" + std::to_string(::getpid()))).string();
    measurePeak = measurePeak && ::access(kTime, X_OK) == 0;
    std::vector<std::string> all;
    // GNU time's %M is the peak resident size in KiB; it goes to a file because the child's stderr
    // is discarded.
    if (measurePeak) all = {kTime, "-f", "%M", "-o", peakFile};
    all.push_back(binary.string());
    all.insert(all.end(), args.begin(), args.end());
    // These pointers reach into the strings of `all`, which must not change until the spawn.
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
    ProcessRun run;
    if (started != 0) return run;
    int status = 0;
    rusage usage{};
    // wait4 also counts descendants the child has waited for, so the game's CPU time is still
    // included when GNU time runs it.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return run;
    run.status = WEXITSTATUS(status);
    // User 1.25 s and system 0.5 s: 1 + 750000 / 1e6 = 1.75.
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

ProcessRun RunVeyra(const std::vector<std::string>& args, bool measurePeak) {
    return RunProcess(VeyraBinary(), args, measurePeak);
}

LineRun RunVeyraUntilShown(const std::vector<std::string>& args, const std::string& event) {
    std::vector<std::string> all = {VeyraBinary().string(), "--verbose"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    LineRun run;
    if (::pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The parent's write end is closed by now; were it open, the read loop below would never reach
    // end of file after the child exits.
    if (started != 0) {
        ::close(pipeFds[0]);
        return run;
    }
    // Takes the clock before reading /proc, so that reading adds nothing to the time. For "VmHWM:
    // 38912 kB", stol skips the blanks and stops at the unit: 38912. A positive `seconds` then
    // marks the measurement as done.
    const auto shownNow = [&] {
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string field; std::getline(status, field);)
            if (field.rfind("VmHWM:", 0) == 0) run.peakKiB = std::stol(field.substr(6));
    };
    // A log line starts with its game time ("[    1.200] INFO  …"): lines of one frame share it.
    const auto stamp = [](const std::string& line) { return line.substr(0, line.find(']') + 1); };
    FILE* log = ::fdopen(pipeFds[0], "r");
    bool eventSeen = event.empty();
    std::string lastFrameStamp;
    char* line = nullptr;
    std::size_t capacity = 0;
    while (log && ::getline(&line, &capacity, log) > 0) {
        if (run.seconds > 0) continue;  // drain, so the child never blocks on a full pipe
        const std::string text = line;
        const bool frame = text.find("Window: frame ") != std::string::npos;
        // If the last frame line and the event are both stamped 1.200, the time is taken at the
        // event line; if the event is stamped 1.217, the next frame line is awaited.
        if (!eventSeen) {
            if (frame) lastFrameStamp = stamp(text);
            if (text.find(event) == std::string::npos) continue;
            eventSeen = true;
            if (lastFrameStamp == stamp(text)) shownNow();  // the frame that made it was already shown
        } else if (frame) {
            shownNow();
        }
    }
    // getline allocated this buffer and reused it for each line, so it is freed once, after the
    // loop.
    std::free(line);
    if (log) std::fclose(log);
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

fs::path DemoWithIdleLines(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(DemoContent(), dir / "content", fs::copy_options::recursive);
    const fs::path start = dir / "content" / "scripts" / "Prologue.txt";
    // The story must be in memory before the same file is opened with trunc, which empties it.
    std::stringstream story;
    story << std::ifstream(start).rdbuf();
    std::ofstream out(start, std::ios::trunc);
    for (int i = 1; i <= 300; ++i) out << (i % 2 ? "Kai: " : "Morwen: ") << "Idle line " << i << ".\n";
    out << story.str();
    return dir;
}

namespace {

long long OnCpuNanoseconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    // Stays -1 when the file cannot be opened, which the caller takes as no reading.
    long long ns = -1;
    in >> ns;
    return ns;
}

}  // namespace

IdleRun OnCpuShareOver(int pid, double seconds) {
    const long long before = OnCpuNanoseconds(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long long after = OnCpuNanoseconds(pid);
    IdleRun run;
    // Divides by the measured time, since a sleep may overrun. 50,000,000 ns more over 5 s is 0.05
    // / 5 * 100 = 1 %.
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (before >= 0 && after >= 0) run.percent = static_cast<double>(after - before) / 1e9 / run.seconds * 100.0;
    return run;
}

// The iteration time counts only for benchmarks registered with UseManualTime. On false, `percent`
// is untouched and the caller has to leave its loop.
bool MeasureIdleIteration(benchmark::State& state, int pid, double seconds, double& percent) {
    const IdleRun idle = OnCpuShareOver(pid, seconds);
    if (idle.percent < 0) {
        state.SkipWithError("cannot read the game's CPU time from /proc");
        return false;
    }
    percent = idle.percent;
    state.SetIterationTime(idle.seconds);
    return true;
}

}  // namespace bench
