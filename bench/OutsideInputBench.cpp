// Outside input that names many things at once must cost time in proportion to its size: an
// assignment list that creates many variables, and a game service that lists many achievements.
// Both are fitted for their complexity; anything above O(N) is a fault.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/LocalGameService.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/Expression.h"
#include "platform/script/VariableStore.h"

namespace {

void BM_AssignDistinctVariables(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::string text;
    for (int i = 0; i < count; ++i) text += "v" + std::to_string(i) + " = " + std::to_string(i) + "; ";
    for (auto _ : state) {
        engine::VariableStore store;
        const auto error = engine::Expression::ExecuteAssignments(text, store);
        benchmark::DoNotOptimize(error);
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_AssignDistinctVariables)
    ->RangeMultiplier(4)
    ->Range(1'000, 64'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ListManyAchievements(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("veyra-bench-achievements-" + std::to_string(count));
    nlohmann::json store = nlohmann::json::object();
    for (int i = 0; i < count; ++i) store["id" + std::to_string(i)] = {{"achievementState", i % 2}};
    (void)engine::FileIO::WriteAtomic(data / "cloud/achievements.json", store.dump());
    double now = 0;
    engine::World world(engine::WorldOptions{.dataPath = "", .realClock = [&] { return now; }});
    engine::LocalGameService service("Bench", data);
    // The answer is only posted; the frame that would deliver it never runs.
    service.SetNeverAnswer("loadAchievements");
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.CallStatic("Bench", "loadAchievements", {}));
    }
    std::filesystem::remove_all(data);
    state.SetComplexityN(count);
}
BENCHMARK(BM_ListManyAchievements)
    ->RangeMultiplier(4)
    ->Range(1'000, 64'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
