/*
 * Turns the end parameter into an ending and runs its steps in a fixed order; leaving early skips
 * those that remain.
 */
#include "progress/CustomPassEnd.h"

#include <stdexcept>

#include "saves/CloudSync.h"
#include "platform/script/player/CommandSupport.h"
#include "platform/script/state/StateManager.h"
#include "progress/GameEndManager.h"

namespace veyra {

engine::Task<> CustomPassEnd::ExecuteAsync(engine::CancellationToken) {
    const auto parsed = ParseGameEnd(*end);
    if (!parsed) co_return;
    GameEndManager::PassedEnd(*parsed);
    auto& state = engine::commands::RequireService<engine::StateManager>();
    // The throw leaves before DeleteSave, so the cloud copy stays as it was.
    if (!co_await state.SaveGlobalStateAsync()) throw std::runtime_error("the global state could not be saved");
    CloudSync::DeleteSave();
}

}  // namespace veyra
