/*
 * Passes two button codes from the script to the control panel in one call. A missing value is
 * only logged and the script goes on, while a missing panel throws.
 */
#include "story/SetControlPanelState.h"

#include "platform/core/Log.h"
#include "platform/script/player/CommandSupport.h"
#include "platform/script/ui/UIManager.h"
#include "story/ControlPanel.h"

namespace veyra {

engine::Task<> SetControlPanelState::ExecuteAsync(engine::CancellationToken) {
    if (!history.HasValue() || !setting.HasValue()) {
        engine::Log::Error("state can't be Null");
        co_return;
    }
    auto& ui = engine::commands::RequireService<engine::UIManager>();
    ControlPanel* panel = ui.GetUI<ControlPanel>();
    if (!panel) throw std::runtime_error("there is no control panel");
    panel->SetState(*history, *setting);
    co_return;
}

// Tests the same condition as ExecuteAsync, so the linter reports it before the script runs.
std::vector<std::string> SetControlPanelState::Lint() const {
    if (!history.HasValue() || !setting.HasValue()) return {"needs both history and setting (state can't be Null)"};
    return {};
}

}  // namespace veyra
