#include "saves/CustomDeleteSave.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/script/player/CommandSupport.h"
#include "platform/script/state/StateManager.h"
#include "saves/CloudSync.h"

namespace veyra {

engine::Task<> CustomDeleteSave::ExecuteAsync(engine::CancellationToken) {
    auto& state = engine::commands::RequireService<engine::StateManager>();
    const auto& slots = state.GameSlotManager();
    if (!slots.SlotExists("1")) co_return;
    // Marked before the file goes: if the process dies before the upload below, the next start
    // still knows the local saves changed and does not take the slot back from the cloud.
    CloudSync::MarkLocalSavesMade();
    if (!slots.DeleteSlot("1")) throw std::runtime_error("the game save '1' could not be deleted");
    engine::Log::Info("CustomDeleteSave: deleted the game save '1'");
    // The cloud loses it too. An upload made while the slot was still here (an achievement's, at an
    // ending) would otherwise hold it, and the next start would restore a finished playthrough.
    CloudSync::DeleteSave();
}

}  // namespace veyra
