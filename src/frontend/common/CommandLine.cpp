/*
 * Turns the words of the command line into an Options value or one error message. ParseCommandLine
 * first fills in the defaults that need computing, then recognises a leading command word, then
 * walks the remaining words: switches are handled in the loop, and options with a value go through
 * a table of setters that check and store it. The first error ends the parse. UsageText and the
 * parser both take the data folder from DefaultDataPath, so the help shows the folder that would
 * really be used.
 */
#include "frontend/common/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/core/Application.h"

namespace veyra::frontend {

namespace {

// Accepts the text only if all of it is one finite number. from_chars ignores the locale, so the
// decimal sign is a point on every machine, and it takes neither leading spaces nor a plus sign.
std::optional<double> ParseNumber(const std::string& text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The ptr test refuses trailing characters, as in "5s", where parsing stops after the 5. The
    // isfinite test is needed because from_chars also reads "inf" and "nan" as numbers. Empty text
    // and numbers out of range arrive as an error code.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

// The option list here is written by hand, apart from the table and the switches in
// ParseCommandLine, so a new option or a changed default or range has to be entered in both
// places.
std::string UsageText() {
    return "usage: veyra [--content DIR] [--data DIR] [--platform android|ios|editor] [--window|--headless]\n"
           "             [--input FILE] [--log FILE] [--verbose] [--seed N] [--fixed-dt SECONDS] [--max-seconds S]\n"
           "             [--cloud signed-in|signed-out|offline] [--cloud-delay SECONDS] [--device-language NAME]\n"
           "             [--scene NAME] [--audit]\n"
           "       veyra lint [--content DIR]\n"
           "       veyra explore [--content DIR] [--language NAME] [--audit]\n"
           "       veyra tools NAME [--content DIR] [options]   (veyra tools --help lists them)\n"
           "\n"
           "  --content DIR          the game's content folder (default: ./content)\n"
           "  --data DIR             where preferences, saves and screenshots go (default: " +
           DefaultDataPath() +
           ")\n"
           "  --platform NAME        the platform the game believes it runs on (default: android)\n"
           "  --window, --headless   draw in a desktop window, or run in the terminal (default)\n"
           "  --input FILE           drive the game from an input script; the run ends when it ends\n"
           "  --log FILE             write every log line to FILE (default: veyra.log in the data folder)\n"
           "  --verbose              also put every log line on stderr\n"
           "  --seed N               seed of the game's random source (default: 1)\n"
           "  --fixed-dt SECONDS     frame time of a headless run (default: 1/60)\n"
           "  --max-seconds S        stop after S seconds of game time, without reading stdin\n"
           "  --cloud STATE          state of the local game service (default: signed-in)\n"
           "  --cloud-delay SECONDS  the local game service answers after that much real time (simulated headless)\n"
           "  --device-language NAME the device's system language, e.g. ChineseSimplified or zh-Hans\n"
           "  --scene NAME           start the scene content/scenes/NAME.json in place of the title and the story\n"
           "                         (--scene DevHarness: the developer harness)\n"
           "  --audit                check every frame for faults a player would see (lines \"Audit: ...\";\n"
           "                         with --input, a run that had any ends with status 4)\n"
           "\n"
           "veyra explore plays the story headless through every branch and prints the routes, the lines never\n"
           "reached, the dead ends, the missing resources and (with --audit) the screen faults of each route;\n"
           "--language plays it in that text language (a locale name of the content, e.g. zh-Hans).\n"
           "\n"
           "Playing in a terminal (no --input): Enter or Space continues, 1-9 picks a choice, s skip on/off,\n"
           "a auto-play on/off, b the phone's back key, arrows and Esc reach the game as keys, h shows the keys,\n"
           "q quits. The screen shows the play; the log goes to its file, and the last line says how many\n"
           "warnings and errors it holds.\n"
           "\n"
           "Piped input: with stdin a pipe or a file, each line is one move, read when the game waits for the\n"
           "player: an empty line continues, a number picks that choice, q (or the end of the input) quits.\n"
           "    printf '\\n\\n1\\n\\nq\\n' | veyra\n"
           "With stdin from /dev/null the game runs on at the pace of real time until stopped.\n"
           "\n"
           "Input scripts (--input FILE) drive whole runs for tests: wait, until \"TEXT\", expect \"TEXT\",\n"
           "choose N, click PATH, key KEY, back, quit ... (docs/running.md).\n"
           "\n"
           "Exit status: 0 a normal quit; 1 veyra lint found problems; 2 bad arguments or unusable content;\n"
           "3 an until or expect of the input script failed; 4 the audit found faults in a scripted run;\n"
           "130 stopped by a signal (Ctrl-C). veyra explore: 0 clean, 1 something to fix, 2 bad arguments.\n";
}

std::string DefaultDataPath() {
    namespace fs = std::filesystem;
    // A variable that is set but empty counts as unset, for otherwise the path would become
    // relative to the working directory. The same holds for HOME below.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "veyra").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "veyra").string();
    return "veyra-data";
}

// Each call starts from fresh options and touches no shared state. When error is not empty, the
// options hold whatever was stored before the failing word, so callers must look at error first.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    // These two defaults are set before any word is read, so the options can replace them and the
    // early return for tools carries them as well.
    o.contentPath = "content";
    o.dataPath = DefaultDataPath();

    using Setter = std::function<std::string(const std::string&)>;  // returns an error or ""
    // Each setter writes through a reference into result, so the table must not outlive this call.
    // A setter that returns a message has stored nothing. An option given twice runs its setter
    // twice, and the later value stays.
    const std::map<std::string, Setter, std::less<>> valued{
        {"--content",
         [&](const std::string& v) {
             o.contentPath = v;
             return std::string();
         }},
        {"--data",
         [&](const std::string& v) {
             o.dataPath = v;
             return std::string();
         }},
        {"--platform",
         [&](const std::string& v) {
             if (v != "android" && v != "ios" && v != "editor")
                 return "--platform must be android, ios or editor, not '" + v + "'";
             o.platform = v;
             return std::string();
         }},
        {"--input",
         [&](const std::string& v) {
             o.inputPath = v;
             return std::string();
         }},
        {"--log",
         [&](const std::string& v) {
             o.logPath = v;
             return std::string();
         }},
        {"--seed",
         [&](const std::string& v) {
             std::uint64_t seed = 0;
             // Reading into an unsigned type refuses a minus sign, and a value above 64 bits comes
             // back as an error code, so "-1" is rejected rather than wrapped to a huge seed.
             const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
             if (ec != std::errc() || ptr != v.data() + v.size())
                 return "--seed must be a whole number, not '" + v + "'";
             o.seed = seed;
             return std::string();
         }},
        {"--fixed-dt",
         [&](const std::string& v) {
             const auto n = ParseNumber(v);
             // Zero is refused because game time would stand still; exactly 1 is still accepted.
             if (!n || *n <= 0 || *n > 1)
                 return "--fixed-dt must be a number of seconds above 0 and at most 1, not '" + v + "'";
             o.fixedDt = *n;
             return std::string();
         }},
        {"--max-seconds",
         [&](const std::string& v) {
             const auto n = ParseNumber(v);
             // Zero is accepted here and differs from leaving the option out, which keeps
             // maxSeconds without a value.
             if (!n || *n < 0) return "--max-seconds must be a number of seconds, not '" + v + "'";
             o.maxSeconds = *n;
             return std::string();
         }},
        {"--cloud",
         [&](const std::string& v) {
             if (v == "signed-in")
                 o.cloud = CloudState::SignedIn;
             else if (v == "signed-out")
                 o.cloud = CloudState::SignedOut;
             else if (v == "offline")
                 o.cloud = CloudState::Offline;
             else
                 return "--cloud must be signed-in, signed-out or offline, not '" + v + "'";
             return std::string();
         }},
        {"--cloud-delay",
         [&](const std::string& v) {
             const auto n = ParseNumber(v);
             if (!n || *n < 0 || *n > 86'400)
                 return "--cloud-delay must be a number of seconds from 0 to 86400, not '" + v + "'";
             o.cloudDelaySeconds = *n;
             return std::string();
         }},
        {"--scene",
         [&](const std::string& v) {
             // The message is wrapped in std::string because the return type is deduced, and both
             // returns of the lambda must have the same type.
             if (v.empty()) return std::string("--scene needs a scene name (e.g. DevHarness)");
             o.scene = v;
             return std::string();
         }},
        {"--language",
         [&](const std::string& v) {
             if (v.empty()) return std::string("--language needs a locale name of the content (e.g. zh-Hans)");
             o.language = v;
             return std::string();
         }},
        {"--device-language",
         [&](const std::string& v) {
             // The lookup only checks that the name is known. The text itself is stored, so
             // whoever uses the option has to look it up again.
             if (!engine::SystemLanguageFromName(v)) return "--device-language: unknown language '" + v + "'";
             o.deviceLanguage = v;
             return std::string();
         }},
    };

    std::size_t i = 0;
    // Everything after "tools" is passed on unread, even --help and misspelt options, because each
    // tool has its own. The word counts as a command only in first place, like the two below.
    if (!args.empty() && args[0] == "tools") {
        o.command = "tools";
        o.toolArgs.assign(args.begin() + 1, args.end());
        return result;
    }
    // Starting at 1 steps over the command word. Any other first word is treated as an option, so
    // a misspelt command ends as an unknown option.
    if (!args.empty() && (args[0] == "lint" || args[0] == "explore")) {
        o.command = args[0];
        i = 1;
    }
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Parsing goes on after --help, so a bad option later in the line still produces an error
        // along with the help flag.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        // Switches that only make sense in play are tested together with an empty command. After
        // lint or explore they fall through to the table, are not found there, and are reported as
        // unknown.
        if (o.command.empty() && arg == "--window") {
            o.frontEnd = FrontEndKind::Window;
            continue;
        }
        if (o.command.empty() && arg == "--verbose") {
            o.verbose = true;
            continue;
        }
        // Play and explore both take --audit; only lint refuses it.
        if (o.command != "lint" && arg == "--audit") {
            o.audit = true;
            continue;
        }
        if (o.command.empty() && arg == "--headless") {
            o.frontEnd = FrontEndKind::Headless;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // Splits at the first equals sign, so the value may contain more of them: "--data=a=b"
        // gives the name "--data" and the value "a=b". "--log=" gives an empty value, which is not
        // the same as a missing one. A switch written this way, such as "--window=1", is not in
        // the table and is refused.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const auto it = valued.find(name);
        // Play takes every option of the table except --language, lint takes only --content, and
        // explore takes --content and --language.
        const bool allowed = o.command.empty()
                                 ? name != "--language"
                                 : name == "--content" || (o.command == "explore" && name == "--language");
        if (it == valued.end() || !allowed) {
            result.error = "unknown option '" + arg + "' (see veyra --help)";
            return result;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value";
                return result;
            }
            // The next word is taken as it stands, even if it begins with a dash. That lets
            // "--max-seconds -1" reach the range check and get its message; the increment keeps
            // the loop from reading the value again as an option.
            value = args[++i];
        }
        if (auto error = it->second(*value); !error.empty()) {
            result.error = error;
            return result;
        }
    }
    return result;
}

}  // namespace veyra::frontend
