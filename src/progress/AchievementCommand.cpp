/*
 * Runs one script line as a fixed sequence of unlock, global save, cloud upload and hold, where a
 * failed save ends it by exception before the upload.
 */
#include "progress/AchievementCommand.h"

#include <stdexcept>

#include "notices/NoticeService.h"
#include "platform/async/FrameWait.h"
#include "platform/core/Log.h"
#include "platform/script/player/CommandSupport.h"
#include "platform/script/state/StateManager.h"
#include "progress/AchievementManager.h"
#include "saves/CloudSync.h"

namespace veyra {

engine::Task<> AchievementCommand::ExecuteAsync(engine::CancellationToken token) {
    if (!id.HasValue()) co_return;
    // The number overload only sets the variable, so the save below is what makes the unlock last.
    AchievementManager::UnlockAchievement(*id);
    auto& state = engine::commands::RequireService<engine::StateManager>();
    // Named: GCC 12 destroys a temporary awaited under an unbraced if twice.
    auto save = NoticeService::TellIfNotSaved(state.SaveGlobalStateAsync(), NoticeService::kProgressNotSaved);
    if (!co_await save) throw std::runtime_error("the global state could not be saved");
    CloudSync::SaveCloud();
    engine::Log::Info("SaveGlobalAsync Suc!!!");
    // Only this wait gets the token here; the save isn't passed it.
    co_await engine::Delay(kHoldMilliseconds, engine::DelayType::DeltaTime, token);
}

}  // namespace veyra
