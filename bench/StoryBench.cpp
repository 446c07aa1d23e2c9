// The story screen's own per-frame and layout costs. A frame of the story with an RGB shift
// tweening, the skip prompt and a choice panel of six sized buttons on screen (the game logic of one
// World::Tick, headless); and laying out a six-option choice panel in Latin, CJK and mixed text.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "VeyraProcess.h"
#include "app/GameBoot.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/KeyCode.h"
#include "platform/core/World.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/choices/ChoiceHandlerManager.h"
#include "platform/script/movie/MoviePlayer.h"
#include "platform/script/ui/UIManager.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "story/CustomChoiceButton.h"
#include "story/CustomEffectUI.h"
#include "story/CustomSkipUI.h"
#include "story/SubtitleUI.h"

namespace {

using namespace engine;

const std::vector<std::string>& Options(int script) {
    static const std::vector<std::vector<std::string>> options{
        {"Wait with her", "Go back inside", "The long road that winds through the hills, past the river",
         "Call her name", "Say nothing at all", "Leave the lantern burning by the door tonight"},
        {"和她一起等", "回到屋里", "那条蜿蜒穿过山丘、越过河流的漫长道路", "呼唤她的名字", "什么也不说",
         "让灯笼今夜在门边燃烧"},
        {"Wait with 莫雯", "回到 inside", "The long road 穿过山丘 past the river", "Call 她的名字", "Say 什么也不说",
         "Leave the 灯笼 burning by the door tonight"},
    };
    return options[static_cast<std::size_t>(script)];
}

std::vector<veyra::CustomChoiceButton*> BuildChoicePanel(World& world, GameObject& canvas) {
    std::vector<veyra::CustomChoiceButton*> buttons;
    GameObject& panel = world.CreateObject("Choices", &canvas);
    for (int i = 0; i < 6; ++i) {
        GameObject& b = world.CreateObject("Button" + std::to_string(i), &panel);
        b.AddComponent<Image>();
        b.AddComponent<Button>();
        auto& sized = b.AddComponent<veyra::CustomChoiceButton>();
        sized.screenPercent = 0.2f;
        sized.lineHeight = 43.2f;
        world.CreateObject("Label", &b).AddComponent<Text>().fontSize = 36;
        buttons.push_back(&sized);
    }
    return buttons;
}

void BM_ChoicePanelLayout(benchmark::State& state) {
    World world;
    GameObject& canvas = world.CreateObject("UI");
    canvas.AddComponent<Canvas>().referenceResolution = {1920, 1080};
    const auto buttons = BuildChoicePanel(world, canvas);
    const auto& options = Options(static_cast<int>(state.range(0)));
    ChoiceState choice;
    for (auto _ : state) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            choice.summary = options[i];
            buttons[i]->Initialize(choice);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChoicePanelLayout)->Arg(0)->Arg(1)->Arg(2)->ArgName("script");

void BM_StoryFrameWithEffects(benchmark::State& state) {
    World world;
    GameObject& canvas = world.CreateObject("UI");
    canvas.AddComponent<Canvas>().referenceResolution = {1920, 1080};
    world.CreateObject("EventSystem").AddComponent<EventSystem>();
    GameObject& effectsObject = world.CreateObject("Effects", &canvas);
    auto& effects = effectsObject.AddComponent<veyra::CustomEffectUI>();
    effects.rgbShiftImage = &world.CreateObject("Shift", &effectsObject).AddComponent<Image>();
    effects.flashImage = &world.CreateObject("Flash", &effectsObject).AddComponent<Image>();
    GameObject& skipObject = world.CreateObject("Skip", &canvas);
    GameObject& pc = world.CreateObject("PC", &skipObject);
    auto& skip = skipObject.AddComponent<veyra::CustomSkipUI>();
    skip.skipCanvasPC = &pc.AddComponent<CanvasGroup>();
    skip.skipCanvasMobile = skip.skipCanvasPC;
    ChoiceState choice;
    for (auto* button : BuildChoicePanel(world, canvas)) {
        choice.summary = "Wait with her";
        button->Initialize(choice);
    }
    world.Tick(1.0 / 60);
    for (auto _ : state) {
        // Long enough never to end inside the run; restarted as a script line would.
        if (!world.tweens().IsTweening(veyra::CustomEffectUI::kRGBShiftId)) effects.RGBShiftInOut(20, 1000, 1000);
        world.Tick(1.0 / 60);
    }
}
BENCHMARK(BM_StoryFrameWithEffects);

// The same frame with the whole engine up on the demo content: its panels built from game.json, a
// movie playing under its subtitles (so the skip prompt does its full work, shown after a key),
// an RGB shift tweening and a choice panel of six sized buttons on screen.
void BM_StoryFrameOnTheDemoEngine(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / ("veyra-story-bench-" + std::to_string(::getpid()));
    {
        WorldOptions options;
        options.dataPath = data.string();
        World world(std::move(options));
        world.application().SetContentPath(bench::DemoContent().string());
        veyra::RegisterGame();
        auto init = ScriptEngine::InitializeAsync(world, bench::DemoContent().string());
        for (int i = 0; i < 600 && !init.IsCompleted(); ++i) world.Tick(1.0 / 60);
        auto* ui = ScriptEngine::GetService<UIManager>();
        auto* choices = ScriptEngine::GetService<ChoiceHandlerManager>();
        auto* movies = ScriptEngine::GetService<MoviePlayer>();
        if (!ScriptEngine::Initialized() || !ui || !choices || !movies) {
            state.SkipWithError("the demo engine did not come up");
            return;
        }
        ScriptEngine::GetService<CustomVariableManager>()->SetVariableValue("G_END1", "True");
        auto* effects = ui->GetUI<veyra::CustomEffectUI>();
        for (const char* summary :
             {"Wait with her", "Go back inside", "Call her name", "Say nothing", "Leave", "Stay"}) {
            ChoiceState choice;
            choice.summary = summary;
            choices->AddChoice("ButtonList", choice);
        }
        auto movie = movies->PlayAsync("ED");
        ui->GetUI<veyra::SubtitleUI>()->PlayED();
        world.input().QueueKeyPress(KeyCode::Space);
        for (int i = 0; i < 30; ++i) world.Tick(1.0 / 60);
        for (auto _ : state) {
            if (!world.tweens().IsTweening(veyra::CustomEffectUI::kRGBShiftId)) effects->RGBShiftInOut(20, 1000, 1000);
            // The movie is 6 s long; keep one playing as the story would.
            if (!movies->Playing()) {
                state.PauseTiming();
                movie = movies->PlayAsync("ED");
                state.ResumeTiming();
            }
            world.Tick(1.0 / 60);
        }
        ScriptEngine::Destroy();
        world.Tick(1.0 / 60);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_StoryFrameOnTheDemoEngine)->Unit(benchmark::kMicrosecond);

}  // namespace
