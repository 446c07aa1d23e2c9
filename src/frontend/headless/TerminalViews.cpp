/*
 * Fixes the order in which a session consults its views. Session::Apply stops at the first view
 * whose OnCommand returns true, so an earlier view can keep a command from later ones and from the
 * default handling.
 */
#include "frontend/headless/GalleryView.h"
#include "frontend/headless/HistoryView.h"
#include "frontend/headless/NoticeView.h"
#include "frontend/headless/PanelControlsView.h"
#include "frontend/headless/PanelMenuView.h"
#include "frontend/headless/StageTraceView.h"
#include "frontend/headless/StoryEndView.h"
#include "frontend/headless/TerminalView.h"

namespace veyra::frontend {

std::vector<std::unique_ptr<TerminalView>> MakeTerminalViews() {
    std::vector<std::unique_ptr<TerminalView>> views;
    // The history first: while it is open, the keys that close it are its own.
    views.push_back(std::make_unique<HistoryView>());
    views.push_back(std::make_unique<NoticeView>());
    views.push_back(std::make_unique<PanelMenuView>());
    views.push_back(std::make_unique<GalleryView>());
    views.push_back(std::make_unique<PanelControlsView>());
    views.push_back(std::make_unique<StageTraceView>());
    // Views print in list order within a frame, and this one's notice may speak of "the buttons
    // above".
    views.push_back(std::make_unique<StoryEndView>());
    return views;
}

}  // namespace veyra::frontend
