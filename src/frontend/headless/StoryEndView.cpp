/*
 * Times how long the story has been stopped, frame by frame, and prints one notice; playing again
 * rearms it.
 */
#include "frontend/headless/StoryEndView.h"

#include "frontend/common/EngineBridge.h"
#include "frontend/headless/PanelMenu.h"
#include "platform/core/World.h"

namespace veyra::frontend {

void StoryEndView::AfterFrame(TerminalContext& context) {
    const double now = context.world.time().unscaledTime();
    if (context.bridge.StoryPlaying()) {
        played_ = true;
        ended_ = false;
        stoppedAt_ = -1;
        return;
    }
    // Without played_, the notice would also come before any story had run.
    if (!played_ || ended_ || !context.bridge.VisibleChoices().empty()) return;
    if (stoppedAt_ < 0) stoppedAt_ = now;
    if (now - stoppedAt_ < kQuietSeconds - 1e-9) return;
    ended_ = true;
    context.print(PanelMenu::Entries(context.world).empty() ? kNotice : kNoticeWithButtons);
}

bool StoryEndView::WaitsForPlayer(TerminalContext& context) {
    (void)context;
    // Holds until the story plays again, so piped play need not wait out its line limit.
    return ended_;
}

}  // namespace veyra::frontend
