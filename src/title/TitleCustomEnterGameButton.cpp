#include "title/TitleCustomEnterGameButton.h"

#include <exception>
#include <stdexcept>

#include "platform/async/FrameWait.h"
#include "platform/core/Log.h"
#include "platform/script/CustomVariableManager.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/ui/UIManager.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "progress/AchievementManager.h"
#include "progress/GameEndManager.h"
#include "saves/CloudSync.h"
#include "saves/SaveRepair.h"
#include "story/ControlPanel.h"
#include "title/TitleMenu.h"

namespace veyra {

using engine::Log;
using engine::ScriptEngine;

namespace {

// Stops the title's music, not what the story asked for while it faded: the story's first track may
// start in the very frame the fade ends. A rebuilt service holds only music started since.
engine::Task<> StopMusicAndRestore(const engine::AudioManager* fading, std::uint64_t mark, float volume) {
    auto* audio = ScriptEngine::GetService<engine::AudioManager>();
    if (!audio) co_return;
    if (audio == fading) co_await audio->StopBgmRequestedUpToAsync(mark, 0);
    if (auto* after = ScriptEngine::GetService<engine::AudioManager>(); after == audio) audio->SetBgmVolume(volume);
}

// The slot as loaded, or null when it does not read as a game state (damaged). A slot that is gone
// or that the storage does not give (an I/O error, no permission, a folder in its place) is a
// failure of the load, never damage: it throws, and the file stays as it is.
engine::Task<std::shared_ptr<const engine::GameStateMap>> Load(engine::StateManager& state) {
    auto loaded = co_await state.TryLoadGameAsync(TitleCustomEnterGameButton::kSlotId);
    switch (loaded.status) {
        case engine::SlotStatus::Read: break;
        case engine::SlotStatus::Damaged:
            Log::Warning("TitleMenu: the save '1' does not read as a game state (" + loaded.reason + ")");
            break;
        case engine::SlotStatus::Missing: throw std::runtime_error("the save '1' is gone");
        case engine::SlotStatus::Unreadable: throw std::runtime_error("the save '1' cannot be read: " + loaded.reason);
    }
    co_return std::move(loaded.record);
}

}  // namespace

void TitleCustomEnterGameButton::Awake() {
    audioManager = ScriptEngine::GetService<engine::AudioManager>();
    TitleNewGameButton::Awake();
}

engine::Task<> TitleCustomEnterGameButton::Run() {
    if (!BeginStart()) co_return;
    // Lives in the coroutine frame, so it lasts through every wait and ends with Run, also when an
    // exception leaves it.
    const StartScope running;
    const engine::Ref<TitleCustomEnterGameButton> self(this);
    const std::vector<std::string> exclude = excludeFromReset;
    const std::string start = startScriptName;
    const int delay = _delayTime;
    // Not awaited: the fade runs alongside the label and the delay.
    BGMFadeOut();
    co_await LoadGame();
    co_await engine::Delay(delay, engine::DelayType::Realtime);
    // Only the menu step depends on the button still being there; loading goes on without it.
    if (self)
        if (TitleMenu* menu = self->titleMenu.get()) menu->Hide();
    co_await LoadOrStart(exclude, start);
    co_await engine::Delay(kControlPanelDelayMs, engine::DelayType::Realtime);
    FadeInControlPanel();
    AwardContinue();
}

engine::Task<> TitleCustomEnterGameButton::LoadGame() { return PlayTitleLabel("LoadGame"); }

engine::Task<> TitleCustomEnterGameButton::LoadOrStart(std::vector<std::string> exclude, std::string startScriptName) {
    auto* state = ScriptEngine::GetService<engine::StateManager>();
    if (!state) {
        Log::Error("TitleMenu: there is no state service to continue with");
        co_return;
    }
    const bool exists = state->GameSlotManager().SlotExists(kSlotId);
    Log::Info("加载脚本：" + startScriptName);
    if (!exists) {
        Log::Info("无存档，开启新档");
        StartNewGame(exclude, startScriptName);
        co_return;
    }
    Log::Info("有存档，读取存档");
    bool startNew = false;
    try {
        auto loaded = co_await Load(*state);
        if (!loaded || !LoadDataSuccess(*loaded)) {
            Log::Info("有存档,存档损坏");
            // The state service's own store: the same folder and format it loads from.
            const GameSaveRepair repair(
                engine::SaveSlotManager<engine::GameStateMap>(state->SaveFolder(), state->Configuration().Format()));
            bool repaired = co_await repair.TryFixSaveData(kSlotId);
            if (repaired) {
                loaded = co_await Load(*state);
                // A repair that wrote something still unusable counts as failed.
                repaired = loaded && LoadDataSuccess(*loaded);
            }
            if (!repaired) {
                // Out of the way on both sides, so the next continue does not try the same file
                // again; kept beside the folder's saves rather than deleted, so it can still be
                // recovered by hand.
                if (const auto kept = state->GameSlotManager().MoveSlotAside(kSlotId))
                    Log::Warning("TitleMenu: the damaged save '1' could not be repaired; it is kept as " +
                                 kept->string());
                CloudSync::DeleteSave();
                startNew = true;
            }
        }
    } catch (const std::exception& e) {
        // Exception boundary: the design lets a load or a repair that fails outright end here, in the
        // continue's own error handling, which starts a new game (docs/engine.md, "Reporting a failure").
        Log::Error("读取存档失败");
        Log::Error(std::string("TitleMenu: ") + e.what());
        startNew = true;
    }
    if (startNew) StartNewGame(exclude, startScriptName);
}

void TitleCustomEnterGameButton::FadeInControlPanel() {
    auto* ui = ScriptEngine::GetService<engine::UIManager>();
    ControlPanel* panel = ui ? ui->GetUI<ControlPanel>() : nullptr;
    if (!panel) {
        Log::Warning("TitleMenu: there is no control panel to fade in");
        return;
    }
    Log::Debug("ControlPanel: fading in");
    // SetState makes the panel opaque, so it goes first: the fade must start from nothing.
    panel->SetState(ControlPanel::kShown, ControlPanel::kShown);
    engine::CanvasGroup& group = panel->canvasGroup();
    group.alpha = 0;
    // Set before the fade, so the panel takes pointer input while it is still partly transparent.
    group.blocksRaycasts = true;
    engine::TweenAlpha(group, 1, kControlPanelFadeSeconds);
}

// The achievement needs some ending passed; if the current one is G_END1, G_PassPrologue6 must
// also be the text "True". The G_END3 flag is a separate check that does not depend on the first.
// Run calls this after a new game as well as after a load.
void TitleCustomEnterGameButton::AwardContinue() {
    if (GameEndManager::CheckPassAnyEnd()) {
        if (GameEndManager::GetCurrentEnd() != GameEnd::G_END1) {
            AchievementManager::UnlockAchievement(Achievement::G_Achievement_2);
        } else if (auto* variables = ScriptEngine::GetService<engine::CustomVariableManager>();
                   variables && variables->GetVariableValue("G_PassPrologue6") == "True") {
            AchievementManager::UnlockAchievement(Achievement::G_Achievement_2);
        }
    }
    if (GameEndManager::GetCurrentEnd() == GameEnd::G_END3)
        if (auto* variables = ScriptEngine::GetService<engine::CustomVariableManager>())
            variables->SetVariableValue("G_END3_Continue", "True");
}

void TitleCustomEnterGameButton::BGMFadeOut() {
    auto* audio = audioManager ? audioManager : ScriptEngine::GetService<engine::AudioManager>();
    if (!audio) return;
    const float volume = audio->BgmVolume();
    const std::uint64_t mark = audio->BgmRequestMark();
    const double seconds = _delayTime / 1000.0;
    // The service may be rebuilt while the fade runs; the setter only writes to the live one.
    engine::Tweens::To(
        [] {
            auto* live = ScriptEngine::GetService<engine::AudioManager>();
            return live ? live->BgmVolume() : 0.0f;
        },
        [](float value) {
            if (auto* live = ScriptEngine::GetService<engine::AudioManager>()) live->SetBgmVolume(value);
        },
        0, seconds)
        .OnComplete([audio, mark, volume] { StopMusicAndRestore(audio, mark, volume).Forget(); });
}

}  // namespace veyra
