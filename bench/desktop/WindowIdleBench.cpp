// Idle in the window, played as a player plays it (no input script: the window paces itself at
// real time and sleeps when nothing changes):
//   BM_WindowIdleOnAShownLine/0     the first line of a new game shown (goal: ≤ 0.5 % of a core)
//   BM_WindowIdleOnAShownLine/250   the same after 250 lines were read, the backlog full (goal: not
//                                   above the first)
// The demo gets 300 plain lines before its story; New game is clicked and lines are read with
// Return through xdotool (XTEST), each waited for in the log, then the process's on-CPU time (all
// its threads, the mixer's included) is read from /proc over kMeasureSeconds of stillness.
// Needs a display and xdotool; skipped with a message without them.

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "VeyraProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMeasureSeconds = 10;

bool Xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// A played window of the demo, its log followed from the file.
class PlayedWindow {
public:
    explicit PlayedWindow(const fs::path& dir) : log_(dir / "veyra.log") {
        const std::string binary = bench::VeyraBinary().string(), content = (dir / "content").string(),
                          data = (dir / "data").string(), log = log_.string();
        std::error_code ec;
        fs::remove_all(dir / "data", ec);
        fs::remove(log_, ec);
        pid_ = fork();
        if (pid_ == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            setenv("SDL_AUDIODRIVER", "dummy", 0);
            execl(binary.c_str(), binary.c_str(), "--window", "--content", content.c_str(), "--data", data.c_str(),
                  "--log", log.c_str(), nullptr);
            _exit(127);
        }
    }
    ~PlayedWindow() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    PlayedWindow(const PlayedWindow&) = delete;
    PlayedWindow& operator=(const PlayedWindow&) = delete;

    [[nodiscard]] pid_t pid() const { return pid_; }

    // Waits for a log line containing `text` after the last one found, for at most `seconds`.
    bool WaitFor(const std::string& text, double seconds = 5) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            std::ifstream in(log_);
            std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (const auto at = all.find(text, seen_); at != std::string::npos) {
                seen_ = at + text.size();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < until);
        return false;
    }

    // The window's id for xdotool, empty until it is mapped.
    std::string WindowId() {
        const std::string command =
            "xdotool search --sync --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null";
        FILE* out = popen(command.c_str(), "r");
        if (!out) return {};
        char buffer[64] = {};
        const bool got = fgets(buffer, sizeof buffer, out) != nullptr;
        pclose(out);
        std::string id = got ? buffer : "";
        while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
        return id;
    }

private:
    fs::path log_;
    pid_t pid_ = -1;
    std::size_t seen_ = 0;
};

void BM_WindowIdleOnAShownLine(benchmark::State& state) {
    if (!std::getenv("DISPLAY") || !Xdotool("version")) {
        state.SkipWithError("needs a display and xdotool (scripts/deps.sh)");
        return;
    }
    const auto linesRead = static_cast<int>(state.range(0));
    const fs::path dir = bench::DemoWithIdleLines("veyra-window-idle-bench");
    double percent = 0;
    for (auto _ : state) {
        PlayedWindow window(dir);
        if (window.pid() <= 0 || !window.WaitFor("Panel shown: TitleMenu", 20)) {
            state.SkipWithError("the title menu did not show");
            break;
        }
        const std::string id = window.WindowId();
        // New game, on the title's 1280 × 720 layout; clicked again until the menu has faded in.
        bool ok = false;
        for (int attempt = 0; !id.empty() && !ok && attempt < 20; ++attempt) {
            Xdotool("mousemove --window " + id + " 1013 253 click 1");
            ok = window.WaitFor("Printed: Kai: Idle line 1.", 0.5);
        }
        for (int i = 1; ok && i <= linesRead; ++i) {
            // A line still revealing is completed by the first press and left by the next.
            for (int press = 0; press < 3; ++press) {
                Xdotool("key --clearmodifiers Return");
                if ((ok = window.WaitFor("Idle line " + std::to_string(i + 1) + ".", 1))) break;
            }
        }
        if (!ok) {
            state.SkipWithError("a line did not show (New game not clicked, or Return not taken)");
            break;
        }
        // The window sleeps longest after two seconds of stillness.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        if (!bench::MeasureIdleIteration(state, window.pid(), kMeasureSeconds, percent)) break;
    }
    state.counters["cpu_percent"] = percent;
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_WindowIdleOnAShownLine)->Arg(0)->Arg(250)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
