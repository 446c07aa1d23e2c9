#include "frontend/headless/StoryEndView.h"

#include "frontend/common/EngineBridge.h"

namespace veyra::frontend {

void StoryEndView::AfterFrame(TerminalContext& context) {
    if (context.bridge.StoryPlaying()) {
        played_ = true;
        ended_ = false;
        return;
    }
    if (!played_ || ended_ || !context.bridge.VisibleChoices().empty()) return;
    ended_ = true;
    context.print(kNotice);
}

bool StoryEndView::WaitsForPlayer(TerminalContext& context) {
    (void)context;
    return ended_;
}

}  // namespace veyra::frontend
