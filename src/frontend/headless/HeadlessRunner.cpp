#include "frontend/headless/HeadlessRunner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <tuple>

#include "app/AndroidManager.h"
#include "app/GameBoot.h"
#include "frontend/common/EngineBridge.h"
#include "frontend/common/LogFile.h"
#include "frontend/common/OutputTarget.h"
#include "frontend/headless/InputDriver.h"
#include "frontend/headless/InputScript.h"
#include "frontend/headless/StageUnderlay.h"
#include "frontend/headless/TerminalPlay.h"
#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessExit.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/media/HeadlessFrameCapture.h"
#include "platform/media/MediaBackEnds.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/ResourceLoader.h"
#include "platform/script/ScriptEngine.h"
#include "platform/ui/HeadlessTextMeasurer.h"
#include "platform/ui/Png.h"

namespace veyra::frontend {

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) { g_stopRequested = 1; }

int Fail(const std::string& message) {
    std::fprintf(stderr, "veyra: %s\n", message.c_str());
    return 2;
}

engine::RuntimePlatform PlatformOf(const std::string& name) {
    return engine::RuntimePlatformFromName(name).value_or(engine::RuntimePlatform::Android);
}

// Seconds of game time the engine gets to come up before the content counts as unusable.
constexpr double kBootLimit = 60;

std::string_view ModeName(engine::FullScreenMode mode) {
    switch (mode) {
        case engine::FullScreenMode::ExclusiveFullScreen: return "exclusive full screen";
        case engine::FullScreenMode::FullScreenWindow: return "full screen";
        case engine::FullScreenMode::MaximizedWindow: return "maximized window";
        case engine::FullScreenMode::Windowed: return "windowed";
    }
    return "windowed";
}

// The headless screen applies a change at once; saying so is what a player would see.
void LogScreenChanges(engine::Screen& screen) {
    screen.SetChangeHandler([last = std::make_tuple(screen.width(), screen.height(), screen.fullScreenMode())](
                                int width, int height, engine::FullScreenMode mode) mutable {
        const auto now = std::make_tuple(width, height, mode);
        if (now == last) return;
        last = now;
        engine::Log::Info("resolution " + std::to_string(width) + "x" + std::to_string(height) + " " +
                          std::string(ModeName(mode)));
    });
}

// The screenshot hook belongs to the process; it goes with the run.
struct CaptureInstall {
    explicit CaptureInstall(const std::string& contentPath) {
        engine::MediaBackEnds::SetFrameCapture(engine::HeadlessFrameCapture(StageUnderlay(contentPath)));
    }
    ~CaptureInstall() { engine::MediaBackEnds::SetFrameCapture(nullptr); }
    CaptureInstall(const CaptureInstall&) = delete;
    CaptureInstall& operator=(const CaptureInstall&) = delete;
};

// The engine's services own objects in the world, so they go before it, however the run ends.
// Where standard input comes from decides how a run without an input script is played.
enum class StdinKind { Terminal, Lines, Other };

StdinKind KindOfStdin() {
    if (isatty(STDIN_FILENO)) return StdinKind::Terminal;
    struct stat info {};
    if (fstat(STDIN_FILENO, &info) != 0) return StdinKind::Other;
    // A pipe or a file is someone's lines; /dev/null and other devices are nobody typing.
    if (S_ISFIFO(info.st_mode) || S_ISREG(info.st_mode) || S_ISSOCK(info.st_mode)) return StdinKind::Lines;
    return StdinKind::Other;
}

// The run's last line on stderr, however it ends: how many warnings and errors, and where the log is.
struct LogSummary {
    explicit LogSummary(const LogFile& log) : log_(log) {}
    ~LogSummary() { std::fprintf(stderr, "%s\n", log_.Summary().c_str()); }
    LogSummary(const LogSummary&) = delete;
    LogSummary& operator=(const LogSummary&) = delete;

private:
    const LogFile& log_;
};

struct EngineShutdown {
    EngineShutdown() = default;
    ~EngineShutdown() { ResetProcessState(); }
    EngineShutdown(const EngineShutdown&) = delete;
    EngineShutdown& operator=(const EngineShutdown&) = delete;
};

}  // namespace

int RunHeadless(const Options& options) {
    FrontEndHooks hooks;
    return RunGame(options, hooks);
}

int RunGame(const Options& options, FrontEndHooks& hooks) {
    // The boot builds every panel with its pictures, but a frame shows a few of them: headless
    // draws none (a screenshot or the stage underlay decodes what it shows), the window those on
    // screen. So a picture's pixels are decoded when first drawn or asked for, not at load.
    struct DecodingScope {
        DecodingScope() { engine::SetContentPictureDecoding(engine::PictureDecoding::OnFirstUse); }
        ~DecodingScope() { engine::SetContentPictureDecoding(engine::PictureDecoding::AtOnce); }
        DecodingScope(const DecodingScope&) = delete;
        DecodingScope& operator=(const DecodingScope&) = delete;
    } const decoding;
    // Nothing writes into the content while the game runs: its folders are listed once.
    const engine::ResourceLoader::ListingScope listings;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(options.contentPath, ec))
        return Fail("content folder '" + options.contentPath + "' does not exist (use --content DIR)");
    // Unusable content is said at once, before any platform path starts waiting on the game service.
    const auto config = engine::EngineConfiguration::Load(options.contentPath);
    if (!config) return Fail("content in '" + options.contentPath + "' cannot be used: " + config.message());
    if (const auto usable = CheckGameConfiguration(*config); !usable)
        return Fail("content in '" + options.contentPath + "' cannot be used: " + usable.message());

    // The whole input script is read before anything runs, so a typo never costs a half-played run.
    std::vector<InputStep> steps;
    const bool scripted = !options.inputPath.empty();
    if (scripted) {
        const auto text = engine::FileIO::ReadText(options.inputPath);
        if (!text) return Fail("input script '" + options.inputPath + "' cannot be read");
        auto parsed = InputScript::Parse(*text, options.inputPath);
        if (!parsed.ok()) {
            for (const auto& error : parsed.errors) std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        steps = std::move(parsed.steps);
    }

    fs::create_directories(options.dataPath, ec);
    if (!fs::is_directory(options.dataPath, ec))
        return Fail("cannot create the data folder '" + options.dataPath + "'" + (ec ? ": " + ec.message() : ""));

    // Files the command line and the input script name are written only where nothing of the game's
    // own would be lost, and checked before the run starts so a slip costs nothing.
    OutputPlaces places{.content = options.contentPath, .data = options.dataPath, .foldersMayBeMadeIn = {options.dataPath}};
    if (const auto it = config->Section("state").find("savesFolder"); it != config->Section("state").end() && it->is_string())
        places.savesFolder = it->get<std::string>();
    for (const InputStep& step : steps)
        if (step.kind == InputStepKind::Screenshot)
            if (const std::string refused = PrepareOutputTarget(step.path, places); !refused.empty()) {
                std::fprintf(stderr, "%s:%d: %s: %s\n", options.inputPath.c_str(), step.line, step.source.c_str(), refused.c_str());
                return 2;
            }

    // Before anything can block, so a stop is heard from the start.
    g_stopRequested = 0;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGHUP, OnStopSignal);

    // The play keeps the screen: the log goes to its file, and to stderr only when asked for (an
    // input-script run still shows its errors there, as a test driver's reader expects).
    // A window front end takes its input from the window, never from stdin.
    const StdinKind stdinKind = scripted || options.maxSeconds || hooks.interactive ? StdinKind::Other : KindOfStdin();
    const bool plays = stdinKind != StdinKind::Other;
    double simulatedRealTime = 0;
    engine::World* worldForLog = nullptr;
    LogFile log([&] { return worldForLog ? worldForLog->time().time() : 0.0; },
                options.verbose ? LogEcho::Everything : plays ? LogEcho::Nothing : LogEcho::Errors);
    {
        const std::string logPath = options.logPath.empty() ? (fs::path(options.dataPath) / "veyra.log").string() : options.logPath;
        std::string error = PrepareOutputTarget(logPath, places);
        if (error.empty()) (void)log.Open(logPath, error);
        // A log the player named must be where they look; the usual one is not worth the game:
        // without it (a read-only data folder) the lines go to stderr.
        if (!error.empty() && !options.logPath.empty()) return Fail("--log: " + error);
        if (!error.empty()) std::fprintf(stderr, "veyra: %s; the log goes to stderr\n", error.c_str());
    }
    const LogSummary summary(log);


    engine::WorldOptions worldOptions;
    worldOptions.dataPath = options.dataPath;
    worldOptions.realClock = [&] { return simulatedRealTime; };
    worldOptions.seed = options.seed;
    engine::World world(std::move(worldOptions));
    worldForLog = &world;
    auto& app = world.application();
    app.SetPlatform(PlatformOf(options.platform));
    app.SetSystemLanguage(engine::SystemLanguageFromName(options.deviceLanguage).value_or(engine::SystemLanguage::English));
    app.SetContentPath(fs::absolute(options.contentPath).string());
    app.SetInstallPath(fs::current_path().string());

    LogScreenChanges(world.screen());
    const CaptureInstall capture(fs::absolute(options.contentPath).string());

    EngineBridge bridge(world);
    world.SetPresenter([&](engine::World& w) {
        bridge.Observe();
        if (hooks.present) hooks.present(w);
    });
    const auto stepFrameOf = [&](double seconds) {
        if (hooks.pollEvents) hooks.pollEvents();
        simulatedRealTime += seconds;
        world.Tick(seconds);
    };
    const auto stepFrame = [&] { stepFrameOf(options.fixedDt); };
    // Unscaled time, so a game that pauses its clock cannot outlive the limit.
    const auto stopRequested = [&] {
        return g_stopRequested != 0 ||
               (options.maxSeconds && world.time().unscaledTime() >= *options.maxSeconds - 1e-9);
    };
    InputDriver driver(world, bridge,
                       {.fixedDt = options.fixedDt, .label = options.inputPath, .stepFrame = stepFrame,
                        .stopRequested = stopRequested, .outputPlaces = places});

    // Text is measured with the window font's advances when the content ships them, so a headless
    // run lays the game out (and breaks its lines) as the window does.
    struct MeasurerReset {
        MeasurerReset() = default;
        ~MeasurerReset() { engine::TextMeasurer::Install(nullptr); }
        MeasurerReset(const MeasurerReset&) = delete;
        MeasurerReset& operator=(const MeasurerReset&) = delete;
    } const measurerReset;
    if (const fs::path metrics = fs::path(options.contentPath) / "fonts" / "Text.metrics.json"; fs::exists(metrics, ec)) {
        if (auto advances = engine::HeadlessTextMeasurer::ReadAdvances(metrics))
            engine::TextMeasurer::Install(std::make_unique<engine::HeadlessTextMeasurer>(std::move(*advances)));
        else
            engine::Log::Warning("Text: " + advances.message() + "; text is measured by the plain headless rule");
    }
    // Declared before the front end starts, so the engine goes down after the front end stops.
    const EngineShutdown shutdown;
    struct FrontEndStop {
        FrontEndHooks& hooks;
        ~FrontEndStop() {
            if (hooks.stop) hooks.stop();
        }
    } frontEndStop{hooks};
    if (hooks.start)
        if (const std::string error = hooks.start(world, bridge); !error.empty()) return Fail(error);
    engine::Log::Info("Veyra " + hooks.name + ": platform " + options.platform + ", data folder " + options.dataPath);
    ResetProcessState();
    const auto cloud = options.cloud == CloudState::Offline     ? engine::GameServiceState::Offline
                       : options.cloud == CloudState::SignedOut ? engine::GameServiceState::SignedOut
                                                                : engine::GameServiceState::SignedIn;
    // The startup may wait for the cloud before anything is printed; a player at the terminal is told.
    const engine::ListenerHandle cloudWait = AndroidManager::cloudStatusChanged().AddListener([scripted](bool waiting) {
        if (scripted) return;
        std::printf("%s\n", waiting ? "(waiting for the cloud saves...)" : "(done waiting for the cloud saves)");
        std::fflush(stdout);
    });
    auto boot = BootGame(world, {.contentPath = fs::absolute(options.contentPath).string(),
                                 .cloud = cloud,
                                 .cloudDelaySeconds = options.cloudDelaySeconds,
                                 .scene = options.scene});
    while (!boot.IsCompleted() && !stopRequested() && !app.quitRequested() &&
           world.time().unscaledTime() < kBootLimit)
        stepFrame();
    AndroidManager::cloudStatusChanged().RemoveListener(cloudWait);
    if (boot.IsCompleted() && !engine::ScriptEngine::Initialized())
        return Fail("the content in '" + options.contentPath + "' cannot be used (the log says why)");
    if (!boot.IsCompleted() && !stopRequested() && !app.quitRequested())
        return Fail("the content in '" + options.contentPath + "' did not finish loading in " +
                    std::to_string(static_cast<int>(kBootLimit)) + " s of game time");

    // Whatever way the play ends, only tearing down is left after it.
    struct RunOver {
        RunOver() = default;
        ~RunOver() { engine::ProcessExit::RunIsOver(); }
        RunOver(const RunOver&) = delete;
        RunOver& operator=(const RunOver&) = delete;
    } const runOver;
    if (scripted) {
        const auto result = driver.Run(steps);
        if (result.failed) {
            log.Record(engine::LogLevel::Error, result.message);
            std::fprintf(stderr, "%s\n", result.message.c_str());
            engine::Log::Info("Veyra " + hooks.name + ": stopped after " + std::to_string(world.time().frameCount()) + " frames");
            return 3;
        }
    } else if (stdinKind == StdinKind::Terminal) {
        RunTerminalPlay(world, bridge,
                        {.fixedDt = options.fixedDt, .stepFrame = stepFrame, .stepFrameOf = stepFrameOf, .stopRequested = stopRequested});
    } else if (stdinKind == StdinKind::Lines) {
        RunLinePlay(world, bridge, {.fixedDt = options.fixedDt, .stepFrame = stepFrame, .stepFrameOf = {}, .stopRequested = stopRequested},
                    STDIN_FILENO);
    } else {
        // Nobody types and no limit: a session left running, kept at the pace of real time.
        const bool paced = !options.maxSeconds;
        auto nextFrame = std::chrono::steady_clock::now();
        while (!app.quitRequested() && !stopRequested()) {
            // A front end may stretch the frames while nothing on screen changes (see FrontEndHooks).
            const double seconds = paced && hooks.frameSeconds ? hooks.frameSeconds(options.fixedDt) : options.fixedDt;
            const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(seconds));
            stepFrameOf(seconds);
            if (paced) {
                nextFrame += frame;
                // A window that fell far behind (a debugger, a dragged window) catches up at once
                // instead of racing through the missed frames.
                if (const auto now = std::chrono::steady_clock::now(); nextFrame < now - frame * 10) nextFrame = now;
                if (hooks.waitUntil)
                    hooks.waitUntil(nextFrame);
                else
                    std::this_thread::sleep_until(nextFrame);
            }
        }
    }
    engine::Log::Info("Veyra " + hooks.name + ": stopped after " + std::to_string(world.time().frameCount()) + " frames");
    if (g_stopRequested) return 130;
    return app.exitCode();
}

}  // namespace veyra::frontend
