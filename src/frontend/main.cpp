// The one binary: plays the game (headless or in a window) or checks its content.

#include <cstdio>
#include <string>
#include <vector>

#include "frontend/common/CommandLine.h"
#include "frontend/headless/HeadlessRunner.h"

int main(int argc, char** argv) {
    using namespace veyra::frontend;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "veyra: %s\n", parsed.error.c_str());
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.command == "lint") {
        std::fprintf(stderr, "veyra lint: this build has no script checker yet\n");
        return 2;
    }
    if (options.frontEnd == FrontEndKind::Window) {
        std::fprintf(stderr, "veyra: this build has no desktop window yet; run without --window\n");
        return 2;
    }
    if (!options.inputPath.empty()) {
        std::fprintf(stderr, "veyra: this build cannot read input scripts yet\n");
        return 2;
    }
    return RunHeadless(options);
}
