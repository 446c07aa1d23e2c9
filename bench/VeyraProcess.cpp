/*
 * Runs a program to its end as a child process and reports how it exited and what it cost, and
 * works out which binary and content folder the benchmarks use. RunVeyra looks up the binary and
 * passes it to RunProcess, which builds the argument list, spawns, waits and fills in a
 * ProcessRun. Nothing is kept between calls, so the environment overrides are read afresh each
 * time.
 */
#include "VeyraProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

namespace {
constexpr const char* kTime = "/usr/bin/time";
}

fs::path VeyraBinary() {
    // A variable that is set but empty counts as unset.
    if (const char* path = std::getenv("VEYRA_BINARY"); path && *path) return path;
    // A benchmark at build/release/bench/x goes up two parents to build/release and gives
    // build/release/veyra.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "veyra";
}

fs::path DemoContent() {
    if (const char* source = std::getenv("VEYRA_SOURCE_DIR"); source && *source) return fs::path(source) / "content";
    // A compiler cache may have made __FILE__ relative; benchmarks run from the repository root.
    const auto beside = fs::path(__FILE__).parent_path().parent_path() / "content";
    return beside.is_absolute() ? beside : fs::absolute("content");
}

ProcessRun RunProcess(const fs::path& binary, const std::vector<std::string>& args, bool measurePeak) {
    const std::string peakFile = (fs::temp_directory_path() / ("veyra-bench-peak-" + std::to_string(::getpid()))).string();
    // Without an executable time program the run still happens, and peakKiB stays 0.
    measurePeak = measurePeak && ::access(kTime, X_OK) == 0;
    std::vector<std::string> all;
    if (measurePeak) all = {kTime, "-f", "%M", "-o", peakFile};
    all.push_back(binary.string());
    all.insert(all.end(), args.begin(), args.end());
    // These pointers go into the strings of all, which must not change from here until the spawn.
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
    // A child ended by a signal leaves here with status still -1 and cpuSeconds 0.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return run;
    run.status = WEXITSTATUS(status);
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (measurePeak) {
        std::ifstream in(peakFile);
        std::string line;
        // A first line such as "Command exited with non-zero status 1" is passed over, and a
        // following 35840 becomes the peak in KiB.
        while (std::getline(in, line))  // a note about the exit status may come first
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) run.peakKiB = std::stol(line);
        fs::remove(peakFile);
    }
    return run;
}

ProcessRun RunVeyra(const std::vector<std::string>& args, bool measurePeak) {
    return RunProcess(VeyraBinary(), args, measurePeak);
}

}  // namespace bench
