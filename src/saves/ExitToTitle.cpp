#include "saves/ExitToTitle.h"

#include <exception>
#include <stdexcept>

#include "notices/NoticeService.h"
#include "platform/core/Log.h"
#include "platform/core/WorldContext.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/state/StateManager.h"
#include "platform/script/ui/UIManager.h"
#include "saves/CloudSync.h"

namespace veyra {

using engine::Log;
using engine::ScriptEngine;

std::function<void(engine::UIManager&)>& ExitToTitle::ShowTitle() {
    return engine::WorldStatic<ExitToTitle, std::function<void(engine::UIManager&)>>();
}

engine::Task<> ExitToTitle::ExecuteAsync(engine::CancellationToken) { co_await RunExitSequence(false); }

engine::Task<> ExitToTitle::RunExitSequence(bool uploadFirst) {
    // The reload below reads the global save back from disk: a global variable the story set since
    // the last global save (say "G_PassPrologue6") would be lost with the old engine, and the upload
    // would carry the stale file. Write it first.
    if (auto* state = ScriptEngine::GetService<engine::StateManager>()) {
        bool saved = false;
        try {
            saved = co_await state->SaveGlobalStateAsync();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exit to title: the global save failed: ") + e.what());
        }
        if (!saved) {
            Log::Warning(
                "Exit to title: the global save was not written; global variables set since the last one are lost");
            NoticeService::RaiseSaveFailed(NoticeService::kProgressNotSaved);
        }
    }
    if (uploadFirst) {
        try {
            CloudSync::SaveCloud();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exit to title: the cloud upload failed: ") + e.what());
        }
    }
    auto* state = ScriptEngine::GetService<engine::StateManager>();
    auto* ui = ScriptEngine::GetService<engine::UIManager>();
    if (!state || !ui) throw std::runtime_error("the engine has no state or UI service to leave for the title with");
    try {
        co_await state->ResetStateAsync();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exit to title: the state reset failed: ") + e.what());
    }
    // The reset may have run long; ask for the panels again.
    if (auto* panels = ScriptEngine::GetService<engine::UIManager>(); panels && ShowTitle()) ShowTitle()(*panels);
    CloudSync::ReLoadEngine().Forget();
}

}  // namespace veyra
