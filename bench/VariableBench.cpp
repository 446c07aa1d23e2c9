// The variable store and the expression evaluator, as the story uses them: conditions are checked
// often (every choice, every conditional line), variables read by game code every frame (the
// achievement pollers). Budget: 50 ns for a get or a set with 500 variables declared.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/script/Expression.h"
#include "platform/script/VariableStore.h"

namespace {

constexpr int kVariables = 500;

// Half globals, half locals, named the way the game names them; every name is looked up in turn so
// the hash table is walked as it is in play rather than one hot entry.
struct Bed {
    std::vector<std::string> names;
    engine::VariableStore store;

    Bed() : store(Declarations(names)) {}

    static std::vector<engine::VariableDeclaration> Declarations(std::vector<std::string>& names) {
        std::vector<engine::VariableDeclaration> out;
        for (int i = 0; i < kVariables; ++i) {
            names.push_back(i % 2 == 0 ? "G_Achievement_" + std::to_string(i) : "StoryFlag_" + std::to_string(i));
            out.push_back({names.back(), "\"False\""});
        }
        return out;
    }
};

void ReportPerOperation(benchmark::State& state) { state.SetItemsProcessed(state.iterations()); }

void BM_GetVariableValue(benchmark::State& state) {
    Bed bed;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bed.store.GetVariableValue(bed.names[i]));
        if (++i == bed.names.size()) i = 0;
    }
    ReportPerOperation(state);
}
BENCHMARK(BM_GetVariableValue);

void BM_FindVariableValue(benchmark::State& state) {
    Bed bed;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bed.store.FindVariableValue(bed.names[i]));
        if (++i == bed.names.size()) i = 0;
    }
    ReportPerOperation(state);
}
BENCHMARK(BM_FindVariableValue);

void BM_SetVariableValue(benchmark::State& state) {
    Bed bed;
    std::size_t i = 0;
    for (auto _ : state) {
        bed.store.SetVariableValue(bed.names[i], (i & 1U) ? "True!" : "False");
        if (++i == bed.names.size()) i = 0;
    }
    ReportPerOperation(state);
}
BENCHMARK(BM_SetVariableValue);

// The same with one updated listener, as the engine will have (the name erasure watches its switch).
void BM_SetVariableValueWithListener(benchmark::State& state) {
    Bed bed;
    std::size_t heard = 0;
    const auto id = bed.store.AddUpdatedListener([&](std::string_view, std::string_view) { ++heard; });
    std::size_t i = 0;
    for (auto _ : state) {
        bed.store.SetVariableValue(bed.names[i], (i & 1U) ? "True!" : "False");
        if (++i == bed.names.size()) i = 0;
    }
    benchmark::DoNotOptimize(heard);
    bed.store.RemoveUpdatedListener(id);
    ReportPerOperation(state);
}
BENCHMARK(BM_SetVariableValueWithListener);

void BM_EvaluateCompiledCondition(benchmark::State& state) {
    Bed bed;
    bed.store.SetVariableValue("a", "5");
    bed.store.SetVariableValue("b", "3");
    bed.store.SetVariableValue("c", "x");
    const auto compiled = engine::CompiledExpression::Compile("a + 1 > b && c == \"x\"");
    if (!compiled) {
        state.SkipWithError(compiled.message().c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(compiled.value().EvaluateBool(bed.store));
    ReportPerOperation(state);
}
BENCHMARK(BM_EvaluateCompiledCondition);

// What a condition costs when a script does not keep the compiled form.
void BM_CompileAndEvaluateCondition(benchmark::State& state) {
    Bed bed;
    bed.store.SetVariableValue("a", "5");
    bed.store.SetVariableValue("b", "3");
    bed.store.SetVariableValue("c", "x");
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Expression::EvaluateBool("a + 1 > b && c == \"x\"", bed.store));
    ReportPerOperation(state);
}
BENCHMARK(BM_CompileAndEvaluateCondition);

void BM_ExecuteCompiledAssignments(benchmark::State& state) {
    Bed bed;
    bed.store.SetVariableValue("count", "0");
    const auto compiled = engine::CompiledExpression::CompileAssignments("count += 1; StoryFlag_1 = count > 10");
    if (!compiled) {
        state.SkipWithError(compiled.message().c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(compiled.value().Execute(bed.store));
    ReportPerOperation(state);
}
BENCHMARK(BM_ExecuteCompiledAssignments);

}  // namespace
