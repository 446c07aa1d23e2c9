// What the state service costs with big saves: each of Settings.json, GlobalSave.json and the game
// slot holds about 1 MiB written by one stateful service (a backlog-like array of messages and a
// few hundred variables). Goals: initialising (reading and handing out the settings and global
// saves) under 15 ms; saving all three under 15 ms. The file writes are real (temporary file, flush,
// rename) in the system's temporary folder.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/StatefulService.h"
#include "platform/script/state/StateManager.h"

namespace {

using Json = engine::StateMap::Json;

// Dense: a backlog of 4,400 small message objects (about 35,000 JSON values), the worst case for a
// tree parser. Strings: 2,000 variables of 500 characters, the same size in far fewer values.
Json MakeBigState(bool dense) {
    Json state = Json::object();
    if (!dense) {
        for (int i = 0; i < 2000; ++i) state["var_" + std::to_string(i)] = std::string(500, 'v') + std::to_string(i);
        return state;
    }
    Json variables = Json::object();
    for (int i = 0; i < 400; ++i) variables["var_" + std::to_string(i)] = "value of variable " + std::to_string(i);
    state["variables"] = std::move(variables);
    Json backlog = Json::array();
    const std::string text(170, 'a');
    for (int i = 0; i < 4400; ++i)
        backlog.push_back(Json{{"author", "Heroine"},
                               {"text", text + std::to_string(i)},
                               {"spot", {{"script", "Chapter1"}, {"line", i}}}});
    state["backlog"] = std::move(backlog);
    return state;
}

class BigStatefulService final : public engine::EngineService, public engine::StatefulService {
public:
    explicit BigStatefulService(bool dense) : state_(MakeBigState(dense)) {}

    void SaveSettingsState(engine::StateMap& map) override { map.SetRaw("Big", state_); }
    void LoadSettingsState(const engine::StateMap& map) override { Take(map); }
    void SaveGlobalState(engine::StateMap& map) override { map.SetRaw("Big", state_); }
    void LoadGlobalState(const engine::StateMap& map) override { Take(map); }
    void SaveGameState(engine::StateMap& map) override { map.SetRaw("Big", state_); }
    engine::Task<> LoadGameStateAsync(const engine::StateMap& map) override {
        Take(map);
        co_return;
    }

private:
    void Take(const engine::StateMap& map) {
        if (const Json* raw = map.GetRaw("Big")) state_ = *raw;
    }
    Json state_;
};

// A world and an initialised engine on a fresh data folder, saves written once.
class StateBench {
public:
    StateBench(bool binary, bool dense) {
        folder_ =
            std::filesystem::temp_directory_path() / ("veyra-state-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_ / "content");
        std::ofstream(folder_ / "content" / "game.json")
            << (binary ? R"({"state": {"binarySaves": true}})" : R"({"state": {}})");
        world_ = std::make_unique<engine::World>(engine::WorldOptions{.dataPath = folder_.string(), .realClock = {}});
        engine::ScriptEngine::AddServiceFactory([dense](engine::World&, const engine::EngineConfiguration&) {
            return std::make_unique<BigStatefulService>(dense);
        });
        engine::ScriptEngine::AddServiceFactory(engine::StateManager::Create);
        auto init = engine::ScriptEngine::InitializeAsync(*world_, (folder_ / "content").string());
        while (!init.IsCompleted()) world_->Tick(1.0 / 60);
        state_ = engine::ScriptEngine::GetService<engine::StateManager>();
        ok_ = state_ && SaveAll();
    }
    ~StateBench() {
        engine::ScriptEngine::Destroy();
        engine::ScriptEngine::ClearExtraServiceFactories();
        world_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    StateBench(const StateBench&) = delete;
    StateBench& operator=(const StateBench&) = delete;

    [[nodiscard]] bool ok() const { return ok_; }
    engine::StateManager& state() { return *state_; }

    bool SaveAll() {
        const bool settings = state_->SaveSettingsAsync().Result();
        const bool global = state_->SaveGlobalStateAsync().Result();
        auto game = state_->SaveGameAsync("1");
        while (!game.IsCompleted()) world_->Tick(1.0 / 60);
        return settings && global && game.Result();
    }
    [[nodiscard]] std::uintmax_t SaveBytes() const {
        std::uintmax_t total = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_ / "Saves")) total += entry.file_size();
        return total;
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::World> world_;
    engine::StateManager* state_ = nullptr;
    bool ok_ = false;
};

void BM_StateInitialize(benchmark::State& state) {
    StateBench bench(state.range(0) != 0, state.range(1) != 0);
    if (!bench.ok()) return state.SkipWithError("the saves could not be written");
    for (auto _ : state) {
        auto init = bench.state().InitializeServiceAsync({});
        if (!init.IsCompleted()) return state.SkipWithError("initialising waited for a frame");
    }
    state.counters["save_folder_bytes"] = static_cast<double>(bench.SaveBytes());
}

void BM_StateLoadGame(benchmark::State& state) {
    StateBench bench(state.range(0) != 0, state.range(1) != 0);
    if (!bench.ok()) return state.SkipWithError("the saves could not be written");
    for (auto _ : state) {
        auto load = bench.state().LoadGameAsync("1");
        if (!load.IsCompleted() || !load.Result()) return state.SkipWithError("the slot did not load");
    }
}

// Settings, global and game save, the last including the end-of-frame wait for the thumbnail.
void BM_StateSaveAll(benchmark::State& state) {
    StateBench bench(state.range(0) != 0, state.range(1) != 0);
    if (!bench.ok()) return state.SkipWithError("the saves could not be written");
    for (auto _ : state)
        if (!bench.SaveAll()) return state.SkipWithError("a save failed");
    state.counters["save_folder_bytes"] = static_cast<double>(bench.SaveBytes());
}

// A settings save of many small records (a game that keeps one record per item): reading it must
// grow with the number of records, not with its square.
void BM_StateInitializeManyRecords(benchmark::State& state) {
    StateBench bench(false, false);
    if (!bench.ok()) return state.SkipWithError("the saves could not be written");
    std::string text = R"({"serviceStates":{},"customStates":{)";
    for (std::int64_t i = 0; i < state.range(0); ++i)
        text += (i ? ",\"record_" : "\"record_") + std::to_string(i) + "\":{\"seen\":true}";
    text += "}}";
    std::ofstream(bench.state().SaveFolder() / "Settings.json", std::ios::binary) << text;
    for (auto _ : state) {
        auto init = bench.state().InitializeServiceAsync({});
        if (!init.IsCompleted()) return state.SkipWithError("initialising waited for a frame");
    }
    if (bench.state().SettingsState().customStates.size() != static_cast<std::size_t>(state.range(0)))
        return state.SkipWithError("the records did not load");
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_StateInitializeManyRecords)
    ->RangeMultiplier(5)
    ->Range(2000, 50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_StateInitialize)
    ->ArgNames({"binary", "dense"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StateLoadGame)
    ->ArgNames({"binary", "dense"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StateSaveAll)->ArgNames({"binary", "dense"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
