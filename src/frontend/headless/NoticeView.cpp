#include "frontend/headless/NoticeView.h"

#include "notices/NoticeService.h"

namespace veyra::frontend {

void NoticeView::AfterFrame(TerminalContext& context) {
    const auto& shown = NoticeService::Shown();
    // Fewer than printed: a new run in this process started the list again.
    if (printed_ > shown.size()) printed_ = 0;
    for (; printed_ < shown.size(); ++printed_) context.print(NoticeService::kLogPrefix + shown[printed_]);
}

}  // namespace veyra::frontend
