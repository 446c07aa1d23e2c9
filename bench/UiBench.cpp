// The event system hit-tests every graphic of every shown canvas once a frame, walking parents for
// canvases, canvas groups and placement; this measures that walk on UI trees of menu-like size.
// Text preferred sizes are read by layout code after each text change; the paragraph case is a
// backlog page.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HeadlessTextMeasurer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using namespace engine;

// Panels of buttons, each button an image with a text label: 2 graphics per button, 4 levels deep.
void BuildMenu(World& world, int buttons) {
    GameObject& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>().referenceResolution = {3840, 2160};
    const int perPanel = 20;
    for (int p = 0; p * perPanel < buttons; ++p) {
        GameObject& panel = world.CreateObject("Panel" + std::to_string(p), &root);
        panel.rectTransform().anchorMin = {0, 0};
        panel.rectTransform().anchorMax = {1, 1};
        panel.rectTransform().sizeDelta = {0, 0};
        panel.AddComponent<CanvasGroup>();
        for (int b = 0; b < perPanel && p * perPanel + b < buttons; ++b) {
            GameObject& button = world.CreateObject("Button" + std::to_string(b), &panel);
            button.rectTransform().anchoredPosition = {static_cast<float>(b * 150 - 1500),
                                                       static_cast<float>(p * 40 - 800)};
            button.rectTransform().sizeDelta = {140, 36};
            button.AddComponent<Image>();
            button.AddComponent<Button>();
            GameObject& label = world.CreateObject("Label", &button);
            label.rectTransform().anchorMin = {0, 0};
            label.rectTransform().anchorMax = {1, 1};
            label.rectTransform().sizeDelta = {0, 0};
            label.AddComponent<Text>().text = "Option";
        }
    }
}

void BM_RaycastAll(benchmark::State& state) {
    World world;
    BuildMenu(world, static_cast<int>(state.range(0)));
    world.Tick(1.0 / 60);
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::RaycastAll(world, {960, 540}));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_RaycastAll)->Arg(50)->Arg(200)->Arg(1000);

void BM_HeadlessMeasureParagraph(benchmark::State& state) {
    std::string paragraph;
    for (int i = 0; i < 40; ++i) paragraph += "The lamp <color=#fff>flickers</color> 灯光闪烁，";
    const HeadlessTextMeasurer measurer;
    for (auto _ : state) benchmark::DoNotOptimize(measurer.Measure(paragraph, 48, 1600.0f, true));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(paragraph.size()));
}
BENCHMARK(BM_HeadlessMeasureParagraph);

}  // namespace
