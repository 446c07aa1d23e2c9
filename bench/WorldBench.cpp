// One frame over many components with a trivial per-frame callback.

#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace {

class Counter : public engine::Component {
public:
    int frames = 0;

protected:
    void Update() override { ++frames; }
};

void BM_WorldTick(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    // Declared before the world, whose clock callback refers to it, so it outlives every call the
    // world can make.
    double now = 0;
    engine::World world(engine::WorldOptions{.dataPath = "", .realClock = [&] { return now; }});
    for (int i = 0; i < count; ++i) world.CreateObject("Object").AddComponent<Counter>();
    world.Tick(1.0 / 60);  // start them all
    for (auto _ : state) {
        now += 1.0 / 60;
        world.Tick(1.0 / 60);
    }
    // Components stepped per second, inverted to seconds per component: 10,000 components over 100
    // iterations in 0.05 s give 0.05 / 1,000,000 = 5e-8, which the console shows as 50n.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldTick)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
