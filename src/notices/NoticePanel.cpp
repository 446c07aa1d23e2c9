/*
 * Joins the latest notices into one block of text with a single hide time, which each new line
 * pushes back.
 */
#include "notices/NoticePanel.h"

#include "notices/NoticeService.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace veyra {

void NoticePanel::Present(const std::string& line) {
    // A hidden panel still holds its old lines; without this they would reappear together with the
    // new one.
    if (!Visible()) lines_.clear();
    lines_.push_back(line);
    while (lines_.size() > kMaxLines) lines_.pop_front();
    if (engine::Text* label = text.get()) {
        std::string joined;
        for (const std::string& each : lines_) joined += (joined.empty() ? "" : "\n") + each;
        label->text = joined;
    }
    hideAt_ = gameObject().world().time().unscaledTime() + NoticeService::kShowSeconds;
    if (!Visible()) Show();
}

void NoticePanel::UpdatePanel() {
    ManagedPanel::UpdatePanel();
    if (Visible() && gameObject().world().time().unscaledTime() >= hideAt_) Hide();
}

}  // namespace veyra
