/*
 * Turns an ending name from a script into a recorded ending, in a fixed order: the ending's
 * variables are set before the global save starts so that the save contains them, and the cloud
 * call runs only after that save reports success.
 */
#include "progress/CustomPassEnd.h"

#include <stdexcept>

#include "notices/NoticeService.h"
#include "platform/script/player/CommandSupport.h"
#include "platform/script/state/StateManager.h"
#include "progress/GameEndManager.h"
#include "saves/CloudSync.h"

namespace veyra {

engine::Task<> CustomPassEnd::ExecuteAsync(engine::CancellationToken) {
    const auto parsed = ParseGameEnd(*end);
    if (!parsed) co_return;
    GameEndManager::PassedEnd(*parsed);
    auto& state = engine::commands::RequireService<engine::StateManager>();
    // Named: GCC 12 destroys a temporary awaited under an unbraced if twice.
    auto save = NoticeService::TellIfNotSaved(state.SaveGlobalStateAsync(), NoticeService::kProgressNotSaved);
    if (!co_await save) throw std::runtime_error("the global state could not be saved");
    CloudSync::DeleteSave();
}

}  // namespace veyra
