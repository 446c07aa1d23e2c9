#pragma once
// The options of the `veyra` command. Names are stable: tests and tools outside the code base use them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veyra::frontend {

enum class FrontEndKind { Headless, Window };
enum class CloudState { SignedIn, SignedOut, Offline };

struct Options {
    std::string
        command;  // "" to play, "lint" to check the content, "explore" to play every route, "tools" for an authoring tool
    std::vector<std::string> toolArgs;  // tools: the words after "tools", read by RunTools
    std::string contentPath;            // default: the content folder beside the binary's source tree, or ./content
    std::string dataPath;               // default: the user's data directory for the game
    std::string platform = "android";
    FrontEndKind frontEnd = FrontEndKind::Headless;
    std::string inputPath;
    std::string logPath;
    std::uint64_t seed = 1;
    double fixedDt = 1.0 / 60.0;
    std::optional<double> maxSeconds;
    CloudState cloud = CloudState::SignedIn;
    double cloudDelaySeconds = 0;  // 0: the next frame
    std::string deviceLanguage = "English";
    std::string scene;     // a scene of content/scenes/ to start in place of the story
    std::string language;  // explore: the text language to play in ("" the content's default)
    bool audit = false;    // check every frame for what a player would see wrong (ScreenAudit)
    bool verbose = false;  // the log on stderr too
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the arguments were good
};

[[nodiscard]] ParseResult ParseCommandLine(const std::vector<std::string>& args);
[[nodiscard]] std::string UsageText();
// $XDG_DATA_HOME/veyra, else ~/.local/share/veyra, else ./veyra-data.
[[nodiscard]] std::string DefaultDataPath();

}  // namespace veyra::frontend
