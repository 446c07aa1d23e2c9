#include "story/FakeBackLog.h"

#include <stdexcept>

#include "platform/async/CancellationToken.h"
#include "platform/script/player/CommandSupport.h"
#include "platform/script/ui/UIManager.h"
#include "story/BackLogFakePanel.h"
#include "story/UITransition.h"

namespace veyra {

engine::Task<> FakeBackLog::ExecuteAsync(engine::CancellationToken token) {
    auto& ui = engine::commands::RequireService<engine::UIManager>();
    IBackLogFakeUI* panel = ui.GetUI<IBackLogFakeUI>();
    if (!panel) throw std::runtime_error("there is no fake backlog panel");
    panel->Show();
    UITransition::Raise();
    // The panel may go with the engine while the story waits; ask again instead of keeping it.
    const auto hideOnCancel = token.Register([] {
        if (auto* service = engine::ScriptEngine::GetService<engine::UIManager>())
            if (auto* open = service->GetUI<IBackLogFakeUI>(); open && open->Visible()) open->Hide();
    });
    co_await panel->Open(token);
}

}  // namespace veyra
