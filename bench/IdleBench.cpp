// Idle terminal play: `veyra` in a terminal of its own (a pseudo-terminal), the CPU it takes while a
// shown line waits for the player, read from /proc (the process's own on-CPU time).
//   BM_TerminalIdleOnAShownLine/0     the first line of a new game (goal: ≤ 0.3 % of a core)
//   BM_TerminalIdleOnAShownLine/250   the same after 250 lines were read, the backlog full
// Each run plays the demo with 300 extra lines at the start of the story, reads the given number of
// lines with Enter (waiting for each to print), then measures kMeasureSeconds of stillness.
// VEYRA_BINARY and VEYRA_SOURCE_DIR override where the binary and the content are.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "VeyraProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMeasureSeconds = 5;

class Terminal {
public:
    Terminal(const fs::path& dir) {
        const std::string binary = bench::VeyraBinary().string(), content = (dir / "content").string(),
                          data = (dir / "data").string();
        pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            execl(binary.c_str(), binary.c_str(), "--content", content.c_str(), "--data", data.c_str(), nullptr);
            _exit(127);
        }
        if (master_ >= 0) fcntl(master_, F_SETFL, O_NONBLOCK);
    }
    ~Terminal() {
        if (pid_ > 0) {
            Send("q");
            for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    [[nodiscard]] pid_t pid() const { return pid_; }
    void Send(const std::string& keys) const {
        if (write(master_, keys.data(), keys.size()) < 0) return;
    }
    // Reads the terminal until the text shows, for at most `seconds`.
    bool WaitFor(const std::string& text, double seconds = 5) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (const auto at = screen_.find(text); at != std::string::npos) {
                screen_.erase(0, at + text.size());
                return true;
            }
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 50) > 0) {
                char buffer[4096];
                const ssize_t n = read(master_, buffer, sizeof buffer);
                if (n > 0) screen_.append(buffer, static_cast<std::size_t>(n));
                if (n == 0 || (n < 0 && errno != EAGAIN)) return false;
            }
        }
        return false;
    }
    // Keeps reading what the game prints, so its writes never block.
    void Drain() {
        char buffer[4096];
        while (read(master_, buffer, sizeof buffer) > 0) {}
    }

private:
    pid_t pid_ = -1;
    int master_ = -1;
    std::string screen_;
};

void BM_TerminalIdleOnAShownLine(benchmark::State& state) {
    const auto linesRead = static_cast<int>(state.range(0));
    const fs::path dir = bench::DemoWithIdleLines("veyra-idle-bench");
    double percent = 0;
    for (auto _ : state) {
        Terminal terminal(dir);
        if (terminal.pid() <= 0 || !terminal.WaitFor("7) Exit", 10)) {
            state.SkipWithError("the title menu did not show");
            break;
        }
        terminal.Send("2");
        bool ok = terminal.WaitFor("Idle line 1.");
        for (int i = 1; ok && i <= linesRead; ++i) {
            terminal.Send("\r");
            ok = terminal.WaitFor("Idle line " + std::to_string(i + 1) + ".");
        }
        if (!ok) {
            state.SkipWithError("a line did not print");
            break;
        }
        // Let the last line settle (its reveal, the loop's stillness) before measuring.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        terminal.Drain();
        if (!bench::MeasureIdleIteration(state, terminal.pid(), kMeasureSeconds, percent)) break;
    }
    state.counters["cpu_percent"] = percent;
    fs::remove_all(dir);
}
BENCHMARK(BM_TerminalIdleOnAShownLine)->Arg(0)->Arg(250)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
