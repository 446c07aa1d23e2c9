// Stepping 10,000 live tweens, the most the game could plausibly have at once (every character,
// panel and effect fading together, with room to spare). Budget: 40 ns a tween.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenManager.h"

namespace {

constexpr int kTweens = 10000;

// The manager steps against a clock that advances once: every Step sees the same frame time, and
// tweens long enough never finish, so each iteration steps all of them.
struct Bed {
    engine::Time time;
    engine::TweenManager tweens{time};
    std::vector<float> values = std::vector<float>(kTweens, 0.0f);

    Bed() { time.Advance(1.0 / 60, 0); }
};

void ReportPerTween(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["per_tween"] =
        benchmark::Counter(kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StepPlainTweens(benchmark::State& state) {
    Bed bed;
    for (float& v : bed.values) bed.tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1, 1e9);
    bed.tweens.Step();  // first step reads the start values
    for (auto _ : state) {
        bed.tweens.Step();
        benchmark::DoNotOptimize(bed.values.data());
    }
    ReportPerTween(state);
}
BENCHMARK(BM_StepPlainTweens);

// The heaviest everyday shape: a UI fade tied to its target, with an update callback and an id.
class Target : public engine::Component {};

void BM_StepLinkedTweensWithUpdate(benchmark::State& state) {
    Bed bed;
    Target target;
    std::int64_t updates = 0;
    for (float& v : bed.values)
        bed.tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1, 1e9)
            .SetEase(engine::Ease::InOutSine)
            .SetLink(target)
            .SetId(&target)
            .OnUpdate([&updates] { ++updates; });
    bed.tweens.Step();
    for (auto _ : state) {
        bed.tweens.Step();
        benchmark::DoNotOptimize(bed.values.data());
    }
    benchmark::DoNotOptimize(updates);
    ReportPerTween(state);
}
BENCHMARK(BM_StepLinkedTweensWithUpdate);

// Tweens that finish every frame and are replaced from their completion: recycling must not cost
// more than the step itself.
void BM_StepRecyclingTweens(benchmark::State& state) {
    Bed bed;
    struct Restart {
        engine::TweenManager* tweens;
        float* value;
        void operator()() const {
            tweens->To([v = value] { return *v; }, [v = value](float x) { *v = x; }, 1, 0.0).OnComplete(*this);
        }
    };
    for (float& v : bed.values) Restart{&bed.tweens, &v}();
    for (auto _ : state) {
        bed.tweens.Step();
        benchmark::DoNotOptimize(bed.values.data());
    }
    ReportPerTween(state);
}
BENCHMARK(BM_StepRecyclingTweens);

}  // namespace
