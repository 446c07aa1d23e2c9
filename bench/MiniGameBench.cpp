// The mini-games' per-frame work. The scratch-off edits a CPU-side copy of its mask under the
// finger: one stamp of the default 100-pixel brush, and a fast swipe of 60 stamps half a brush
// apart in one frame, each followed by the revealed-share check, on a 2048 × 2048 mask; beside them
// a memset of the same pixels as the floor. The tap game's frame is a whole World::Tick with 20
// live targets (the panel's clock, phases, opacities and oven, the targets' widgets and the event
// system's hit-test).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "minigames/EraseUI.h"
#include "minigames/QTEUI.h"
#include "platform/core/World.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/ui/CodeTemplates.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture2D.h"

namespace {

using namespace engine;

constexpr int kMask = 2048;
constexpr float kBrush = 100;

struct Scratch {
    World world;
    veyra::EraseUI* erase = nullptr;
    std::vector<Color32> covered =
        std::vector<Color32>(static_cast<std::size_t>(kMask) * kMask, Color32{90, 90, 90, 255});

    Scratch() {
        erase = &world.CreateObject("Erase").AddComponent<veyra::EraseUI>();
        erase->SetBrushSize(kBrush);
        erase->revealThreshold = 2;  // never ends: every iteration scratches
        erase->scratchableTexture = std::make_shared<Texture2D>(kMask, kMask);
        erase->totalNonTransparentPixels = kMask * kMask;
        erase->start = true;
        Refill();
    }
    void Refill() {
        auto pixels = erase->scratchableTexture->MutablePixels();
        std::copy(covered.begin(), covered.end(), pixels.begin());
        erase->scratchedPixels = 0;
    }
};

// Each stamp lands on covered pixels: 400 places on a grid a brush apart, then the mask is covered
// again (outside the timing).
void BM_ScratchStamp(benchmark::State& state) {
    Scratch s;
    int n = 0;
    for (auto _ : state) {
        const int cell = n++ % 400;
        if (cell == 0 && n > 1) {
            state.PauseTiming();
            s.Refill();
            state.ResumeTiming();
        }
        s.erase->ScratchAt(50 + (cell % 20) * 100, 50 + (cell / 20) * 100);
    }
    benchmark::DoNotOptimize(s.erase->scratchedPixels);
}
BENCHMARK(BM_ScratchStamp);

void BM_MemsetStampPixels(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kMask) * kMask);  // plain words: the same bytes
    int n = 0;
    for (auto _ : state) {
        const int cell = n++ % 400;
        const int x0 = (cell % 20) * 100;
        const int y0 = (cell / 20) * 100;
        for (int y = y0; y < y0 + 100; ++y)
            std::memset(&pixels[static_cast<std::size_t>(y) * kMask + static_cast<std::size_t>(x0)], 0,
                        100 * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetStampPixels);

// A stroke of 60 half-brush steps from the lower-left corner up and across the mask (its last
// stamps run off the top edge), on a freshly covered mask each time.
void BM_ScratchSwipe(benchmark::State& state) {
    Scratch s;
    for (auto _ : state) {
        state.PauseTiming();
        s.Refill();
        state.ResumeTiming();
        s.erase->ScratchBetween({0, 0}, {2050, 2122});
    }
    benchmark::DoNotOptimize(s.erase->scratchedPixels);
}
BENCHMARK(BM_ScratchSwipe)->Unit(benchmark::kMicrosecond);

void BM_MemsetSwipePixels(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kMask) * kMask);  // plain words: the same bytes
    const std::vector<std::uint32_t> covered(pixels.size(), 0xFF5A5A5Au);
    for (auto _ : state) {
        // Covered again as the swipe's mask is, so both start from memory the refill left behind.
        state.PauseTiming();
        std::copy(covered.begin(), covered.end(), pixels.begin());
        state.ResumeTiming();
        for (int i = 0; i <= 60; ++i) {
            const int cx = std::min(kMask - 50, i * 2050 / 60);
            const int cy = std::min(kMask - 50, i * 2122 / 60);
            for (int y = std::max(0, cy - 50); y < cy + 50; ++y)
                std::memset(
                    &pixels[static_cast<std::size_t>(y) * kMask + static_cast<std::size_t>(std::max(0, cx - 50))], 0,
                    100 * sizeof(std::uint32_t));
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetSwipePixels)->Unit(benchmark::kMicrosecond);

void BM_QTEFrame20Targets(benchmark::State& state) {
    World world;
    EngineConfiguration config;
    auto templates = std::make_unique<CodeTemplates>();
    templates->Add("Target", [](GameObject& parent) -> GameObject& {
        GameObject& target = parent.world().CreateObject("Target", &parent);
        target.rectTransform().anchorMin = target.rectTransform().anchorMax = {0, 0};
        target.rectTransform().sizeDelta = {360, 160};
        target.AddComponent<Image>();
        target.AddComponent<Button>();
        target.AddComponent<CanvasGroup>();
        parent.world().CreateObject("Label", &target).AddComponent<Text>();
        return target;
    });
    UIManager ui(world, config, std::move(templates));
    auto init = ui.InitializeServiceAsync({});
    while (!init.IsCompleted()) world.Tick(1.0 / 60);

    GameObject& object = world.CreateObject("QTE", ui.Root());
    veyra::QTEUI* qte = nullptr;
    {
        const World::ActivationGuard guard(world);
        qte = &object.AddComponent<veyra::QTEUI>();
        qte->fadeTime = 0.0f;
        qte->QTEContainer = world.CreateObject("Targets", &object);
        qte->ButtonTemplate = "Target";
        qte->textNode = world.CreateObject("Texts", &object);
        qte->textNode->AddComponent<Text>().text = "Knead";
        // Tall enough that 20 targets 150 apart always find room.
        qte->maxHeight = 12000;
    }
    ui.AddUI(*qte);
    qte->Show();
    auto game = qte->StartQTE(20, 1, 1.0e6f, 1, {0, 0}, {1, 1});
    while (qte->buttonList.size() < 20) world.Tick(1.0 / 60);
    for (auto _ : state) world.Tick(1.0 / 60);
    state.counters["targets"] = static_cast<double>(qte->buttonList.size());
    ui.DestroyService();
}
BENCHMARK(BM_QTEFrame20Targets)->Unit(benchmark::kMicrosecond);

}  // namespace
