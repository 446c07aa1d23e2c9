/*
 * Deletes slot "1" through the state service's slot manager and turns a refused delete into the
 * command's error.
 */
#include "saves/CustomDeleteSave.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/script/player/CommandSupport.h"
#include "platform/script/state/StateManager.h"

namespace veyra {

engine::Task<> CustomDeleteSave::ExecuteAsync(engine::CancellationToken) {
    auto& state = engine::commands::RequireService<engine::StateManager>();
    const auto& slots = state.GameSlotManager();
    // A missing slot is a normal case and has to end here, before it could count as a failed
    // delete.
    if (!slots.SlotExists("1")) co_return;
    if (!slots.DeleteSlot("1")) throw std::runtime_error("the game save '1' could not be deleted");
    engine::Log::Info("CustomDeleteSave: deleted the game save '1'");
}

}  // namespace veyra
