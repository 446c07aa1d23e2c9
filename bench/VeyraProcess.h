#pragma once
// What the benchmarks that start `veyra` as a process share: where the binary and the demo content
// are, and one run of the binary with its exit status, CPU time and (optionally) peak memory.
// VEYRA_BINARY and VEYRA_SOURCE_DIR override where the binary and the content are.

#include <filesystem>
#include <string>
#include <vector>

namespace benchmark {
class State;
}

namespace bench {

// `veyra` beside the benchmark's own folder (build/<preset>/veyra), or $VEYRA_BINARY.
[[nodiscard]] std::filesystem::path VeyraBinary();

// The demo's content folder: $VEYRA_SOURCE_DIR/content, else the one in this source tree.
[[nodiscard]] std::filesystem::path DemoContent();

struct ProcessRun {
    int status = -1;        // exit status, or -1 when it could not be started or did not exit normally
    long peakKiB = 0;       // 0 when not measured
    double cpuSeconds = 0;  // the child's own user + system time
};

// Runs `binary args…` with stdin, stdout and stderr on /dev/null and waits for it. With
// `measurePeak`, the peak memory comes from GNU time when it is installed: a child spawned from here
// counts its parent's pages in its own wait4 peak until it execs.
[[nodiscard]] ProcessRun RunProcess(const std::filesystem::path& binary, const std::vector<std::string>& args,
                                    bool measurePeak = false);

// RunProcess of VeyraBinary().
[[nodiscard]] ProcessRun RunVeyra(const std::vector<std::string>& args, bool measurePeak = false);

struct LineRun {
    int status = -1;     // as ProcessRun's
    double seconds = 0;  // from the spawn until the event was on screen; 0 if it never was
    long peakKiB = 0;    // the process's peak memory (VmHWM) at that moment
};

// Runs `veyra --verbose args…` (a window run with VEYRA_LOG_FRAMES set) with its log on a pipe and
// times the moment the first log line containing `event` was on screen: the frame line
// ("Window: frame N shown") of the same game frame when one came before it, else the next frame
// line. An empty `event` times the first frame. Then waits for the exit.
[[nodiscard]] LineRun RunVeyraUntilShown(const std::vector<std::string>& args, const std::string& event);

// A copy of the demo in a fresh folder <temp>/<name>-<pid>/content with 300 plain lines
// ("Kai: Idle line 1." …) before its story, so that many can be read before any choice. Returns
// the folder.
[[nodiscard]] std::filesystem::path DemoWithIdleLines(const std::string& name);

struct IdleRun {
    double percent = -1;  // of one core; -1 when /proc could not be read
    double seconds = 0;   // the wall time measured over
};

// The share of a core the process (all its threads) spends on a CPU over `seconds` from now, read
// from /proc/PID/schedstat.
[[nodiscard]] IdleRun OnCpuShareOver(int pid, double seconds);

// One iteration of an idle benchmark: measures the process's share over `seconds` into `percent`
// and the iteration's time; false (the benchmark skipped, saying why) when /proc cannot be read.
[[nodiscard]] bool MeasureIdleIteration(benchmark::State& state, int pid, double seconds, double& percent);

}  // namespace bench
