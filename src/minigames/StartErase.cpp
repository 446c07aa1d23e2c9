#include "minigames/StartErase.h"

#include <stdexcept>

#include "minigames/EraseUI.h"
#include "platform/script/player/CommandSupport.h"
#include "platform/script/ui/UIManager.h"

namespace veyra {

engine::Task<> StartErase::ExecuteAsync(engine::CancellationToken) {
    auto& ui = engine::commands::RequireService<engine::UIManager>();
    // Shown and played on the same panel: the scratch-off by its class, whatever else carries the
    // marker interface.
    EraseUI* panel = ui.GetUI<EraseUI>();
    if (!panel) throw std::runtime_error("there is no EraseUI panel");
    panel->Show();
    co_await panel->StartGame();
}

}  // namespace veyra
