/*
 * Saves the terminal's mode, changes it and restores it from either the destructor or a crash
 * handler; the saved mode is a global that both share, so only one active instance may live at a
 * time.
 */
#include "frontend/headless/RawTerminal.h"

#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace veyra::frontend {

namespace {

// Read by the crash handler, so plain data only.
struct termios g_saved {};
volatile std::sig_atomic_t g_rawActive = 0;
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};

extern "C" void RestoreAndDie(int signal) {
    if (g_rawActive) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);  // async-signal-safe
    // With the default action back, raising again ends the process by the same signal instead of
    // re-entering this handler.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

RawTerminal::RawTerminal() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
    struct termios raw = g_saved;
    // ISIG is left set, which is why Ctrl-C still works.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;  // reads return at once with what is there
    raw.c_cc[VTIME] = 0;
    for (const int s : kCrashSignals) std::signal(s, RestoreAndDie);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
    g_rawActive = 1;
    active_ = true;
}

RawTerminal::~RawTerminal() {
    if (!active_) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
    // Cleared only after the restore, so a crash in between still restores the mode.
    g_rawActive = 0;
    for (const int s : kCrashSignals) std::signal(s, SIG_DFL);
}

}  // namespace veyra::frontend
