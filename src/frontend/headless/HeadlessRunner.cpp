#include "frontend/headless/HeadlessRunner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>
#include <tuple>

#include "app/AndroidManager.h"
#include "app/GameBoot.h"
#include "frontend/common/EngineBridge.h"
#include "frontend/common/LogFile.h"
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

std::vector<engine::DrawnPicture> ComposedPictures(engine::World& world, StageUnderlay& stage) {
    std::vector<engine::DrawnPicture> pictures;
    for (const auto& layer : stage(world)) {
        if (!layer.picture) continue;
        engine::DrawnPicture picture;
        picture.name = "the stage picture " + layer.picture->name;
        picture.area = layer.area;
        picture.sourceWidth = static_cast<float>(layer.picture->width());
        picture.sourceHeight = static_cast<float>(layer.picture->height());
        pictures.push_back(std::move(picture));
    }
    auto ui = engine::ScreenAudit::ComposePictures(world);
    pictures.insert(pictures.end(), std::make_move_iterator(ui.begin()), std::make_move_iterator(ui.end()));
    return pictures;
}

int RunHeadless(const Options& options) {
    FrontEndHooks hooks;
    return RunHeadless(options, hooks);
}

int RunHeadless(const Options& options, FrontEndHooks& hooks) {
    // Nothing headless draws most pictures (a screenshot or the stage underlay decodes what it
    // shows), so a picture's pixels are decoded when first asked for, not at load.
    struct DecodingScope {
        DecodingScope() { engine::SetContentPictureDecoding(engine::PictureDecoding::OnFirstUse); }
        ~DecodingScope() { engine::SetContentPictureDecoding(engine::PictureDecoding::AtOnce); }
        DecodingScope(const DecodingScope&) = delete;
        DecodingScope& operator=(const DecodingScope&) = delete;
    } const decoding;
    // Nothing writes into the content while the game runs: its folders are listed once.
    const engine::ResourceLoader::ListingScope listings;
    return RunGame(options, hooks);
}

int RunGame(const Options& options, FrontEndHooks& hooks) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(options.contentPath, ec))
        return Fail("content folder '" + options.contentPath + "' does not exist (use --content DIR)");
    // Unusable content is said at once, before any platform path starts waiting on the game service.
    if (const auto config = engine::EngineConfiguration::Load(options.contentPath); !config)
        return Fail("content in '" + options.contentPath + "' cannot be used: " + config.message());

    // The whole input script is read before anything runs, so a typo never costs a half-played run.
    std::vector<InputStep> steps;
    const bool scripted = !options.inputPath.empty() || static_cast<bool>(hooks.play);
    if (!options.inputPath.empty()) {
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

    // The play keeps the screen: the log goes to its file, and to stderr only when asked for (an
    // input-script run still shows its errors there, as a test driver's reader expects).
    // A window front end takes its input from the window, never from stdin.
    const StdinKind stdinKind = scripted || options.maxSeconds || hooks.interactive ? StdinKind::Other : KindOfStdin();
    const bool plays = stdinKind != StdinKind::Other;
    double simulatedRealTime = 0;
    engine::World* worldForLog = nullptr;
    LogFile log([&] { return worldForLog ? worldForLog->time().time() : 0.0; },
                options.verbose ? LogEcho::Everything : plays || hooks.quiet ? LogEcho::Nothing : LogEcho::Errors);
    {
        const std::string logPath = options.logPath.empty() ? (fs::path(options.dataPath) / "veyra.log").string() : options.logPath;
        std::string error;
        if (!log.Open(logPath, error)) return Fail(error);
    }
    std::optional<LogSummary> summary;
    if (!hooks.quiet) summary.emplace(log);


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

    g_stopRequested = 0;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGHUP, OnStopSignal);

    LogScreenChanges(world.screen());
    const CaptureInstall capture(fs::absolute(options.contentPath).string());

    EngineBridge bridge(world);
    std::optional<engine::ScreenAudit> audit;
    std::optional<StageUnderlay> auditStage;
    if (options.audit) {
        audit.emplace(world);
        auditStage.emplace(fs::absolute(options.contentPath).string());
    }
    world.SetPresenter([&](engine::World& w) {
        bridge.Observe();
        if (hooks.present) hooks.present(w);
        if (!audit) return;
        if (hooks.drawnPictures) {
            if (const auto* drawn = hooks.drawnPictures()) audit->Check(*drawn);
        } else {
            audit->Check(ComposedPictures(w, *auditStage));
        }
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
                        .stopRequested = stopRequested});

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
    const engine::ListenerHandle cloudWait = AndroidManager::cloudStatusChanged.AddListener([scripted](bool waiting) {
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
    AndroidManager::cloudStatusChanged.RemoveListener(cloudWait);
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
    if (hooks.play) {
        const int status = hooks.play(world, bridge, driver);
        engine::Log::Info("Veyra " + hooks.name + ": stopped after " + std::to_string(world.time().frameCount()) + " frames");
        return status;
    }
    if (scripted) {
        const auto result = driver.Run(steps);
        if (result.failed) {
            log.Record(engine::LogLevel::Error, result.message);
            std::fprintf(stderr, "%s\n", result.message.c_str());
            engine::Log::Info("Veyra " + hooks.name + ": stopped after " + std::to_string(world.time().frameCount()) + " frames");
            return 3;
        }
        if (audit && !audit->findings().empty()) {
            const std::string said = "veyra: the screen audit found " + std::to_string(audit->findings().size()) +
                                     " fault(s); the lines starting with \"Audit: \" in the log say which";
            std::fprintf(stderr, "%s\n", said.c_str());
            engine::Log::Info("Veyra " + hooks.name + ": stopped after " + std::to_string(world.time().frameCount()) + " frames");
            return 4;
        }
    } else if (stdinKind == StdinKind::Terminal) {
        RunTerminalPlay(world, bridge,
                        {.fixedDt = options.fixedDt, .stepFrame = stepFrame, .stepFrameOf = stepFrameOf, .stopRequested = stopRequested});
    } else if (stdinKind == StdinKind::Lines) {
        RunLinePlay(world, bridge, {.fixedDt = options.fixedDt, .stepFrame = stepFrame, .stepFrameOf = {}, .stopRequested = stopRequested},
                    std::cin);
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
