// What a frame costs per waiting coroutine: one World::Tick of a world where many tasks each loop on
// co_await NextFrame(). The budget is 60 ns per coroutine; the counter reports it directly.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/async/FrameWait.h"
#include "platform/async/Task.h"
#include "platform/core/World.h"

namespace {

engine::Task<> LoopOnNextFrame(long& resumes) {
    for (;;) {
        co_await engine::NextFrame();
        ++resumes;
    }
}

void BM_ResumeCoroutinesWaitingForNextFrame(benchmark::State& state) {
    const auto coroutines = static_cast<int>(state.range(0));
    double now = 0;
    engine::World world(engine::WorldOptions{.dataPath = {}, .realClock = [&now] { return now; }});
    long resumes = 0;
    for (int i = 0; i < coroutines; ++i) LoopOnNextFrame(resumes).Forget();
    world.Tick(1.0 / 60);  // let the allocator and caches settle before timing

    double seconds = 0;
    for (auto _ : state) {
        now += 1.0 / 60;
        const auto start = std::chrono::steady_clock::now();
        world.Tick(1.0 / 60);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (resumes != static_cast<long>(coroutines) * (static_cast<long>(state.iterations()) + 1))
        state.SkipWithError("not every coroutine resumed once per frame");
    state.counters["ns_per_coroutine"] =
        seconds * 1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(coroutines));
    state.SetItemsProcessed(static_cast<long>(state.iterations()) * coroutines);
}

BENCHMARK(BM_ResumeCoroutinesWaitingForNextFrame)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
