#include "frontend/headless/HeadlessRunner.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>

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

// The script engine comes down before the world does: its services still reach the world's objects.
struct EngineShutdown {
    EngineShutdown() = default;
    ~EngineShutdown() { engine::ScriptEngine::Destroy(); }
    EngineShutdown(const EngineShutdown&) = delete;
    EngineShutdown& operator=(const EngineShutdown&) = delete;
};

// The screen's text measurer goes back to the headless one with the run.
struct MeasurerReset {
    MeasurerReset() = default;
    ~MeasurerReset() { engine::TextMeasurer::Install(nullptr); }
    MeasurerReset(const MeasurerReset&) = delete;
    MeasurerReset& operator=(const MeasurerReset&) = delete;
};

struct FrontEndStop {
    explicit FrontEndStop(FrontEndHooks& h) : hooks(h) {}
    ~FrontEndStop() {
        if (hooks.stop) hooks.stop();
    }
    FrontEndStop(const FrontEndStop&) = delete;
    FrontEndStop& operator=(const FrontEndStop&) = delete;
    FrontEndHooks& hooks;
};

struct RunOver {
    RunOver() = default;
    ~RunOver() { engine::ProcessExit::RunIsOver(); }
    RunOver(const RunOver&) = delete;
    RunOver& operator=(const RunOver&) = delete;
};

}  // namespace

// The boot builds every panel with its pictures, but a frame shows a few of them: headless draws
// none (a screenshot or the stage underlay decodes what it shows), a window those on screen. So a
// picture's pixels are decoded when first drawn or asked for, not at load.
struct DecodingScope {
    DecodingScope() { engine::SetContentPictureDecoding(engine::PictureDecoding::OnFirstUse); }
    ~DecodingScope() { engine::SetContentPictureDecoding(engine::PictureDecoding::AtOnce); }
    DecodingScope(const DecodingScope&) = delete;
    DecodingScope& operator=(const DecodingScope&) = delete;
};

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

int RunHeadless(const Options& options, FrontEndHooks& hooks) { return RunGame(options, hooks); }

// Everything a run holds, in the order it is set up; members go down in reverse, as the locals of
// one function would.
struct GameRun::State {
    const Options& options;
    FrontEndHooks& hooks;
    DecodingScope decoding;
    // Nothing writes into the content while the game runs: its folders are listed once.
    engine::ResourceLoader::ListingScope listings;
    OutputPlaces places;
    std::vector<InputStep> steps;
    bool scripted = false;
    StdinKind stdinKind = StdinKind::Other;
    double simulatedRealTime = 0;
    engine::World* worldForLog = nullptr;
    std::optional<LogFile> log;
    std::optional<LogSummary> summary;
    std::optional<engine::World> world;
    std::optional<CaptureInstall> capture;
    std::optional<EngineBridge> bridge;
    std::optional<engine::ScreenAudit> audit;
    std::optional<StageUnderlay> auditStage;
    std::optional<InputDriver> driver;
    std::optional<MeasurerReset> measurerReset;
    // Declared before the front end starts, so the engine goes down after the front end stops.
    std::optional<EngineShutdown> shutdown;
    std::optional<FrontEndStop> frontEndStop;
    std::optional<engine::Task<>> boot;
    // Whatever way the play ends, only tearing down is left after it.
    std::optional<RunOver> runOver;
    bool finished = false;

    State(const Options& o, FrontEndHooks& h) : options(o), hooks(h) {}

    void StepFrameOf(double seconds) {
        if (hooks.pollEvents) hooks.pollEvents();
        simulatedRealTime += seconds;
        world->Tick(seconds);
    }
    void StepFrame() { StepFrameOf(options.fixedDt); }
    // Unscaled time, so a game that pauses its clock cannot outlive the limit.
    bool StopRequested() const {
        return g_stopRequested != 0 ||
               (options.maxSeconds && world->time().unscaledTime() >= *options.maxSeconds - 1e-9);
    }
    void LogStopped() {
        engine::Log::Info("Veyra " + hooks.name + ": stopped after " + std::to_string(world->time().frameCount()) +
                          " frames");
    }
};

GameRun::GameRun() = default;
GameRun::~GameRun() = default;

std::unique_ptr<GameRun> GameRun::Start(const Options& options, FrontEndHooks& hooks, int& status) {
    namespace fs = std::filesystem;
    std::unique_ptr<GameRun> run(new GameRun());
    run->state_ = std::make_unique<State>(options, hooks);
    State& s = *run->state_;
    const auto fail = [&](const std::string& message) -> std::unique_ptr<GameRun> {
        status = Fail(message);
        return nullptr;
    };
    std::error_code ec;
    if (!fs::is_directory(options.contentPath, ec))
        return fail("content folder '" + options.contentPath + "' does not exist (use --content DIR)");
    // Unusable content is said at once, before any platform path starts waiting on the game service.
    const auto config = engine::EngineConfiguration::Load(options.contentPath);
    if (!config) return fail("content in '" + options.contentPath + "' cannot be used: " + config.message());
    if (const auto usable = CheckGameConfiguration(*config); !usable)
        return fail("content in '" + options.contentPath + "' cannot be used: " + usable.message());

    // The whole input script is read before anything runs, so a typo never costs a half-played run.
    s.scripted = !options.inputPath.empty() || static_cast<bool>(hooks.play);
    if (!options.inputPath.empty()) {
        const auto text = engine::FileIO::Read(options.inputPath);
        if (!text) return fail("input script '" + options.inputPath + "' cannot be read");
        auto parsed = InputScript::Parse(*text, options.inputPath);
        if (!parsed.ok()) {
            for (const auto& error : parsed.errors) std::fprintf(stderr, "%s\n", error.c_str());
            status = 2;
            return nullptr;
        }
        s.steps = std::move(parsed.steps);
    }

    fs::create_directories(options.dataPath, ec);
    if (!fs::is_directory(options.dataPath, ec))
        return fail("cannot create the data folder '" + options.dataPath + "'" + (ec ? ": " + ec.message() : ""));

    // Files the command line and the input script name are written only where nothing of the game's
    // own would be lost, and checked before the run starts so a slip costs nothing.
    s.places = OutputPlaces{
        .content = options.contentPath, .data = options.dataPath, .foldersMayBeMadeIn = {options.dataPath}};
    if (const auto it = config->Section("state").find("savesFolder");
        it != config->Section("state").end() && it->is_string())
        s.places.savesFolder = it->get<std::string>();
    for (const InputStep& step : s.steps)
        if (step.kind == InputStepKind::Screenshot)
            if (const std::string refused = PrepareOutputTarget(step.path, s.places); !refused.empty()) {
                std::fprintf(stderr, "%s:%d: %s: %s\n", options.inputPath.c_str(), step.line, step.source.c_str(),
                             refused.c_str());
                status = 2;
                return nullptr;
            }

    // Before anything can block, so a stop is heard from the start.
    g_stopRequested = 0;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGHUP, OnStopSignal);

    // The play keeps the screen: the log goes to its file, and to stderr only when asked for (an
    // input-script run still shows its errors there, as a test driver's reader expects).
    // A window front end takes its input from the window, never from stdin.
    s.stdinKind = s.scripted || options.maxSeconds || hooks.interactive ? StdinKind::Other : KindOfStdin();
    const bool plays = s.stdinKind != StdinKind::Other;
    s.log.emplace([&s] { return s.worldForLog ? s.worldForLog->time().time() : 0.0; },
                  options.verbose        ? LogEcho::Everything
                  : plays || hooks.quiet ? LogEcho::Nothing
                                         : LogEcho::Errors);
    {
        const std::string logPath =
            options.logPath.empty() ? (fs::path(options.dataPath) / "veyra.log").string() : options.logPath;
        std::string error = logPath == "-" ? std::string() : PrepareOutputTarget(logPath, s.places);
        if (logPath == "-")
            s.log->OpenStandardOutput();
        else if (error.empty())
            (void)s.log->Open(logPath, error);
        // A log the player named must be where they look; the usual one is not worth the game:
        // without it (a read-only data folder) the lines go to stderr.
        if (!error.empty() && !options.logPath.empty()) return fail("--log: " + error);
        if (!error.empty()) std::fprintf(stderr, "veyra: %s; the log goes to stderr\n", error.c_str());
    }
    if (!hooks.quiet) s.summary.emplace(*s.log);

    engine::WorldOptions worldOptions;
    worldOptions.dataPath = options.dataPath;
    worldOptions.realClock = [&s] { return s.simulatedRealTime; };
    worldOptions.seed = options.seed;
    s.world.emplace(std::move(worldOptions));
    engine::World& world = *s.world;
    s.worldForLog = &world;
    auto& app = world.application();
    app.SetPlatform(PlatformOf(options.platform));
    app.SetSystemLanguage(
        engine::SystemLanguageFromName(options.deviceLanguage).value_or(engine::SystemLanguage::English));
    app.SetContentPath(fs::absolute(options.contentPath).string());
    app.SetInstallPath(fs::current_path().string());

    LogScreenChanges(world.screen());
    s.capture.emplace(fs::absolute(options.contentPath).string());

    s.bridge.emplace(world);
    EngineBridge& bridge = *s.bridge;
    if (options.audit) {
        s.audit.emplace(world);
        s.auditStage.emplace(fs::absolute(options.contentPath).string());
    }
    world.SetPresenter([&s](engine::World& w) {
        s.bridge->Observe();
        if (s.hooks.present) s.hooks.present(w);
        if (!s.audit) return;
        if (s.hooks.drawnPictures) {
            if (const auto* drawn = s.hooks.drawnPictures()) s.audit->Check(*drawn);
        } else {
            s.audit->Check(ComposedPictures(w, *s.auditStage));
        }
    });
    s.driver.emplace(world, bridge,
                     InputDriverOptions{.fixedDt = options.fixedDt,
                                        .label = options.inputPath,
                                        .stepFrame = [&s] { s.StepFrame(); },
                                        .stopRequested = [&s] { return s.StopRequested(); },
                                        .outputPlaces = s.places});

    // Text is measured with the window font's advances when the content ships them, so a headless
    // run lays the game out (and breaks its lines) as the window does.
    s.measurerReset.emplace();
    if (const fs::path metrics = fs::path(options.contentPath) / "fonts" / "Text.metrics.json";
        fs::exists(metrics, ec)) {
        if (auto advances = engine::HeadlessTextMeasurer::ReadAdvances(metrics))
            engine::TextMeasurer::Install(std::make_unique<engine::HeadlessTextMeasurer>(std::move(*advances)));
        else
            engine::Log::Warning("Text: " + advances.message() + "; text is measured by the plain headless rule");
    }
    s.shutdown.emplace();
    s.frontEndStop.emplace(hooks);
    if (hooks.start)
        if (const std::string error = hooks.start(world, bridge); !error.empty()) return fail(error);
    engine::Log::Info("Veyra " + hooks.name + ": platform " + options.platform + ", data folder " + options.dataPath);
    const auto cloud = options.cloud == CloudState::Offline     ? engine::GameServiceState::Offline
                       : options.cloud == CloudState::SignedOut ? engine::GameServiceState::SignedOut
                                                                : engine::GameServiceState::SignedIn;
    // The startup may wait for the cloud before anything is printed; a player at the terminal is told.
    const engine::ListenerHandle cloudWait =
        AndroidManager::cloudStatusChanged().AddListener([scripted = s.scripted](bool waiting) {
            if (scripted) return;
            std::printf("%s\n", waiting ? "(waiting for the cloud saves...)" : "(done waiting for the cloud saves)");
            std::fflush(stdout);
        });
    s.boot.emplace(BootGame(world, {.contentPath = fs::absolute(options.contentPath).string(),
                                    .cloud = cloud,
                                    .cloudDelaySeconds = options.cloudDelaySeconds,
                                    .scene = options.scene}));
    while (!s.boot->IsCompleted() && !s.StopRequested() && !app.quitRequested() &&
           world.time().unscaledTime() < kBootLimit)
        s.StepFrame();
    AndroidManager::cloudStatusChanged().RemoveListener(cloudWait);
    if (s.boot->IsCompleted() && !engine::ScriptEngine::Initialized())
        return fail("the content in '" + options.contentPath + "' cannot be used (the log says why)");
    if (!s.boot->IsCompleted() && !s.StopRequested() && !app.quitRequested())
        return fail("the content in '" + options.contentPath + "' did not finish loading in " +
                    std::to_string(static_cast<int>(kBootLimit)) + " s of game time");
    s.runOver.emplace();
    return run;
}

engine::World& GameRun::world() { return *state_->world; }

bool GameRun::PlayFrame(double seconds) {
    State& s = *state_;
    if (s.finished || s.world->application().quitRequested() || s.StopRequested()) return false;
    s.StepFrameOf(seconds);
    return !s.world->application().quitRequested() && !s.StopRequested();
}

int GameRun::Finish() {
    State& s = *state_;
    if (!s.finished) {
        s.finished = true;
        s.LogStopped();
    }
    if (g_stopRequested) return 130;
    return s.world->application().exitCode();
}

int GameRun::Play() {
    State& s = *state_;
    const Options& options = s.options;
    engine::World& world = *s.world;
    auto& app = world.application();
    EngineBridge& bridge = *s.bridge;
    const auto stepFrame = [&s] { s.StepFrame(); };
    const auto stepFrameOf = [&s](double seconds) { s.StepFrameOf(seconds); };
    const auto stopRequested = [&s] { return s.StopRequested(); };
    if (s.hooks.play) {
        const int status = s.hooks.play(world, bridge, *s.driver);
        s.finished = true;
        s.LogStopped();
        return status;
    }
    if (s.scripted) {
        const auto result = s.driver->Run(s.steps);
        if (result.failed) {
            s.log->Record(engine::LogLevel::Error, result.message);
            std::fprintf(stderr, "%s\n", result.message.c_str());
            s.finished = true;
            s.LogStopped();
            return 3;
        }
        if (s.audit && !s.audit->findings().empty()) {
            const std::string said = "veyra: the screen audit found " + std::to_string(s.audit->findings().size()) +
                                     " fault(s); the lines starting with \"Audit: \" in the log say which";
            std::fprintf(stderr, "%s\n", said.c_str());
            s.finished = true;
            s.LogStopped();
            return 4;
        }
    } else if (s.stdinKind == StdinKind::Terminal) {
        RunTerminalPlay(world, bridge,
                        {.fixedDt = options.fixedDt,
                         .stepFrame = stepFrame,
                         .stepFrameOf = stepFrameOf,
                         .stopRequested = stopRequested});
    } else if (s.stdinKind == StdinKind::Lines) {
        RunLinePlay(
            world, bridge,
            {.fixedDt = options.fixedDt, .stepFrame = stepFrame, .stepFrameOf = {}, .stopRequested = stopRequested},
            STDIN_FILENO);
    } else {
        // Nobody types and no limit: a session left running, kept at the pace of real time.
        const bool paced = !options.maxSeconds;
        auto nextFrame = std::chrono::steady_clock::now();
        while (!app.quitRequested() && !stopRequested()) {
            // A front end may stretch the frames while nothing on screen changes (see FrontEndHooks).
            const double seconds =
                paced && s.hooks.frameSeconds ? s.hooks.frameSeconds(options.fixedDt) : options.fixedDt;
            const auto frame =
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
            stepFrameOf(seconds);
            if (paced) {
                nextFrame += frame;
                // A window that fell far behind (a debugger, a dragged window) catches up at once
                // instead of racing through the missed frames.
                if (const auto now = std::chrono::steady_clock::now(); nextFrame < now - frame * 10) nextFrame = now;
                if (s.hooks.waitUntil)
                    s.hooks.waitUntil(nextFrame);
                else
                    std::this_thread::sleep_until(nextFrame);
            }
        }
    }
    return Finish();
}

int RunGame(const Options& options, FrontEndHooks& hooks) {
    int status = 0;
    const auto run = GameRun::Start(options, hooks, status);
    if (!run) return status;
    return run->Play();
}

}  // namespace veyra::frontend
