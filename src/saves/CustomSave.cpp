/*
 * Starts a save of slot "1" and lets its outcome choose between two paths that share one listener
 * handle. On success, the listener for the save's number starts the exit; on failure, WatchSave
 * reports it and withdraws that listener. Both run detached, so the command does not wait for
 * them.
 */
#include "saves/CustomSave.h"

#include <memory>

#include "notices/NoticeService.h"
#include "platform/core/Log.h"
#include "platform/script/player/CommandSupport.h"
#include "platform/script/state/StateManager.h"
#include "saves/ExitToTitle.h"

namespace veyra {

namespace {

// Leaves the notification when the save failed (it never fires then).
engine::Task<> WatchSave(engine::Task<bool> save, std::shared_ptr<engine::ListenerHandle> joined) {
    // True needs nothing more here: the exit belongs to the listener.
    const bool saved = co_await save;
    if (saved) co_return;
    engine::Log::Error("CustomSave: the game could not be saved into slot '1'; staying in the story");
    NoticeService::RaiseSaveFailed(NoticeService::kGameNotSaved);
    if (auto* state = engine::ScriptEngine::GetService<engine::StateManager>(); state && *joined)
        state->onGameSlotSaveFinished.RemoveListener(*joined);
    *joined = {};
}

}  // namespace

engine::Task<> CustomSave::ExecuteAsync(engine::CancellationToken) {
    SaveAndExit(engine::commands::RequireService<engine::StateManager>());
    co_return;
}

void CustomSave::SaveAndExit(engine::StateManager& state) {
    // Read before the save starts, so the handler can tell this save from another one of the same
    // slot.
    const std::uint64_t mine = state.NextGameSaveNumber();
    // Shared because the handler must hold its own handle, which exists only after AddListener
    // returns.
    auto joined = std::make_shared<engine::ListenerHandle>();
    *joined = state.onGameSlotSaveFinished.AddListener(
        [&state, joined, mine](const engine::StateManager::GameSaveFinished& finished) {
            if (finished.slotId != kSlotId || finished.saveNumber != mine) return;
            state.onGameSlotSaveFinished.RemoveListener(*joined);
            *joined = {};
            ExitToTitle::RunExitSequence(true).Forget();
        });
    WatchSave(state.SaveGameAsync(kSlotId), joined).Forget();
}

}  // namespace veyra
