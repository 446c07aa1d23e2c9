#include "frontend/headless/HeadlessRunner.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "frontend/common/LogFile.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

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

}  // namespace

int RunHeadless(const Options& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(options.contentPath, ec))
        return Fail("content folder '" + options.contentPath + "' does not exist (use --content DIR)");
    fs::create_directories(options.dataPath, ec);
    if (!fs::is_directory(options.dataPath, ec))
        return Fail("cannot create the data folder '" + options.dataPath + "'" + (ec ? ": " + ec.message() : ""));
    if (!options.inputPath.empty() && !fs::is_regular_file(options.inputPath, ec))
        return Fail("input script '" + options.inputPath + "' does not exist");

    double simulatedRealTime = 0;
    engine::World* worldForLog = nullptr;
    LogFile log([&] { return worldForLog ? worldForLog->time().time() : 0.0; }, false);
    if (!options.logPath.empty()) {
        std::string error;
        if (!log.Open(options.logPath, error)) return Fail(error);
    }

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

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    engine::Log::Info("Veyra headless: platform " + options.platform + ", data folder " + options.dataPath);
    // Without a time limit the run is someone's session: keep it at the pace of real time.
    const bool paced = !options.maxSeconds && isatty(STDIN_FILENO);
    const auto frame = std::chrono::duration<double>(options.fixedDt);
    auto nextFrame = std::chrono::steady_clock::now();
    while (!app.quitRequested() && !g_stopRequested) {
        if (options.maxSeconds && world.time().time() >= *options.maxSeconds - 1e-9) break;
        simulatedRealTime += options.fixedDt;
        world.Tick(options.fixedDt);
        if (paced) {
            nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame);
            std::this_thread::sleep_until(nextFrame);
        }
    }
    engine::Log::Info("Veyra headless: stopped after " + std::to_string(world.time().frameCount()) + " frames");
    return app.exitCode();
}

}  // namespace veyra::frontend
