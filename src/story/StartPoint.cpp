#include "story/StartPoint.h"

#include "story/IPoint.h"
#include "story/PointUI.h"
#include "story/StoryPanels.h"

namespace veyra {

engine::Task<> StartPoint::ExecuteAsync(engine::CancellationToken token) {
    PointUI& panel = RequirePanel<PointUI>();
    if (IPoint* shown = FindPanel<IPoint>()) shown->Show();
    // The wait observes the script's cancellation, so a stopped or reloaded story does not leave
    // the panel counting presses for a command that is gone.
    co_await panel.StartGame(*Text, *Count, *AddSize, *reset, token);
}

}  // namespace veyra
