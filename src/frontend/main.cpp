// The one binary: plays the game (headless or in a window) or checks its content.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#if defined(VEYRA_WINDOW_BINARY)
#include <unistd.h>
#endif

#include "frontend/common/CommandLine.h"
#include "frontend/common/ContentLint.h"
#include "frontend/common/ToolsCommand.h"
#include "frontend/headless/Explore.h"
#include "frontend/headless/HeadlessRunner.h"
#include "platform/core/ProcessExit.h"
#if VEYRA_HAVE_DESKTOP
#include "frontend/desktop/DesktopRunner.h"
#endif

int main(int argc, char** argv) {
    using namespace veyra::frontend;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = ParseCommandLine(args);
    // A bad command line ends with status 2, as does a window that cannot be started; asking for
    // help is a success and prints to stdout.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "veyra: %s\n", parsed.error.c_str());
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.command == "tools") return RunTools(options.toolArgs);
    if (options.command == "lint") {
        engine::ProcessExit::EndsWithTheRun();
        const LintReport report = LintContent(options.contentPath);
        // An error does not end the report early: it goes to stderr, while problems go to stdout
        // one per line, so a pipe receives just those. The summary needs exit code 0.
        if (!report.error.empty()) std::fprintf(stderr, "veyra lint: %s\n", report.error.c_str());
        for (const auto& problem : report.problems) std::printf("%s\n", problem.c_str());
        if (report.exitCode == 0) std::printf("%s\n", CleanLintSummary(report).c_str());
        return report.exitCode;
    }
    if (options.command == "explore") {
        engine::ProcessExit::EndsWithTheRun();
        return RunExplore(options);
    }
    // The build decides what a window request does: hand over to a sibling program, run the window
    // in this process, or refuse.
    if (options.frontEnd == FrontEndKind::Window) {
#if defined(VEYRA_WINDOW_BINARY)
        // The window lives in a sibling program so that every other run starts without its libraries.
        std::error_code error;
        // The link names the running executable, so the sibling is found beside it whatever the
        // working directory or PATH. If this binary is /opt/game/veyra, the sibling is looked for
        // in /opt/game. When the link cannot be read, error is set and the exec is skipped.
        const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
        const std::string window = (self.parent_path() / VEYRA_WINDOW_BINARY).string();
        // On success execv replaces this process and never returns, so reaching the message means
        // failure: its reason is error if the link was unreadable, otherwise errno. argv goes over
        // unchanged, so the sibling gets the same options.
        if (!error) ::execv(window.c_str(), argv);
        std::fprintf(
            stderr,
            "veyra: cannot start the window program %s (%s); rebuild with the window, or run without --window\n",
            window.c_str(), error ? error.message().c_str() : std::strerror(errno));
        return 2;
#elif VEYRA_HAVE_DESKTOP
        return RunDesktop(options);
#else
        std::fprintf(stderr,
                     "veyra: this build has no desktop window (scripts/deps.sh installs SDL2); run without --window\n");
        return 2;
#endif
    }
    engine::ProcessExit::EndsWithTheRun();
    return RunHeadless(options);
}
