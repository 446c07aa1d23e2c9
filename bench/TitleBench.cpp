// What the title screen costs in CPU, over the demo content with the whole engine running:
//   BM_TitleShowToListening   Show() until the hidden key sequence is listened for: the title script
//                             and the fade, frame by frame (goal: <= 1 ms of CPU; the 0.3 s of
//                             simulated fade time are not waited for, only the frames are run)
//   BM_ContinueFrom1MiBSlot   the continue's load of a 1 MiB slot 1, its damage test and the story
//                             resuming (goal: <= 10 ms)
//   BM_SaveRepair1MiB         the repair of a 1 MiB slot broken inside its picture: read, cut,
//                             parse, damage test, atomic write (goal: <= 5 ms)
//   BM_ThanksNames/N          reading a thanks list of N distinct names (CRLF lines, repeats dropped);
//                             linear in N (goal: 80,000 names in <= 20 ms; it was 3.7 s)
// VEYRA_SOURCE_DIR overrides where the demo content is.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "VeyraProcess.h"
#include "app/GameBoot.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/ui/UIManager.h"
#include "saves/SaveRepair.h"
#include "title/ThanksLinkData.h"
#include "title/TitleCustomEnterGameButton.h"
#include "title/TitleMenu.h"

namespace {

namespace fs = std::filesystem;

// Any sink keeps the default stderr sink quiet; the game logs every step of these paths.
class QuietLog {
public:
    QuietLog() : id_(engine::Log::AddSink([](const engine::LogLine&) {})) {}
    ~QuietLog() { engine::Log::RemoveSink(id_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    engine::Log::SinkId id_;
};

// The demo's engine on a scratch data folder, the editor platform (no cloud download).
class DemoEngine {
public:
    DemoEngine() : data_(fs::temp_directory_path() / ("veyra-title-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(data_);
        fs::create_directories(data_);
        engine::WorldOptions options;
        options.dataPath = data_.string();
        options.realClock = [this] { return now_; };
        world_ = std::make_unique<engine::World>(std::move(options));
        world_->application().SetPlatform(engine::RuntimePlatform::Editor);
        world_->application().SetContentPath(fs::absolute(bench::DemoContent()).string());
        veyra::RegisterGame();
        auto init = engine::ScriptEngine::InitializeAsync(*world_, world_->application().contentPath());
        while (!init.IsCompleted()) Frame();
    }
    ~DemoEngine() {
        engine::ScriptEngine::Destroy();
        world_.reset();
        fs::remove_all(data_);
    }
    DemoEngine(const DemoEngine&) = delete;
    DemoEngine& operator=(const DemoEngine&) = delete;

    void Frame() {
        now_ += 1.0 / 60.0;
        world_->Tick(1.0 / 60.0);
    }
    template <typename P>
    void FramesUntil(P done) {
        for (int i = 0; i < 6000 && !done(); ++i) Frame();
    }
    [[nodiscard]] const fs::path& data() const { return data_; }

private:
    QuietLog quiet_;
    fs::path data_;
    double now_ = 0;
    std::unique_ptr<engine::World> world_;
};

template <typename T>
T* Service() {
    return engine::ScriptEngine::GetService<T>();
}

void BM_TitleShowToListening(benchmark::State& state) {
    DemoEngine demo;
    auto* title = Service<engine::UIManager>()->GetUI<veyra::TitleMenu>();
    for (auto _ : state) {
        title->Show();
        demo.FramesUntil([&] { return title->canCommand; });
        state.PauseTiming();
        title->Hide();
        demo.FramesUntil([&] { return !title->Visible(); });
        for (int i = 0; i < 30; ++i) demo.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TitleShowToListening)->Unit(benchmark::kMillisecond);

void BM_ThanksNames(benchmark::State& state) {
    std::string text;
    for (std::int64_t i = 0; i < state.range(0); ++i) text += "Supporter " + std::to_string(i * 7919) + "\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(veyra::ThanksLinkData::ParseNames(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ThanksNames)->Arg(10000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();

// A slot of about 1 MiB: a local variable holding most of it, as a long playthrough's state would.
void SaveBigSlot(DemoEngine& demo, std::size_t stateBytes = std::size_t{1} << 20) {
    Service<engine::CustomVariableManager>()->SetVariableValue("benchBigLocal", std::string(stateBytes, 'x'));
    auto play = Service<engine::ScriptPlayer>()->PreloadAndPlayAsync("Prologue");
    demo.FramesUntil([&] { return play.IsCompleted(); });
    auto save = Service<engine::StateManager>()->SaveGameAsync("1");
    demo.FramesUntil([&] { return save.IsCompleted(); });
}

void BM_ContinueFrom1MiBSlot(benchmark::State& state) {
    DemoEngine demo;
    SaveBigSlot(demo);
    state.counters["slot_bytes"] = static_cast<double>(fs::file_size(demo.data() / "Saves" / "1.json"));
    for (auto _ : state) {
        auto task = veyra::TitleCustomEnterGameButton::LoadOrStart({}, "Prologue");
        demo.FramesUntil([&] { return task.IsCompleted(); });
        state.PauseTiming();
        Service<engine::ScriptPlayer>()->ResetService();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ContinueFrom1MiBSlot)->Unit(benchmark::kMillisecond);

void BM_SaveRepair1MiB(benchmark::State& state) {
    DemoEngine demo;
    SaveBigSlot(demo, std::size_t{1} << 19);
    const engine::SaveSlotManager<engine::GameStateMap> store(demo.data() / "Saves", engine::SaveFormat::Text);
    std::string text = *store.ReadSlotText("1");
    // Half of the MiB is the state, the rest a picture that breaks off.
    text = text.substr(0, text.find("\"thumbnailBase64\"")) + "\"thumbnailBase64\":\"" + std::string(1 << 19, 'A');
    state.counters["slot_bytes"] = static_cast<double>(text.size());
    const veyra::GameSaveRepair repair(store);
    for (auto _ : state) {
        state.PauseTiming();
        if (!store.WriteSlotText("1", text)) state.SkipWithError("cannot write the slot");
        state.ResumeTiming();
        auto task = repair.TryFixSaveData("1");
        if (!task.IsCompleted() || !task.Result()) state.SkipWithError("the repair failed");
    }
}
BENCHMARK(BM_SaveRepair1MiB)->Unit(benchmark::kMillisecond);

}  // namespace
