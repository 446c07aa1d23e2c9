#pragma once
// The small panel a notice shows in (scenes/Panels/Notice.json, "/UI/Notice"): a band of text near
// the top of the screen, above every other panel (its own canvas layer), that takes no taps, so
// the story and the menus go on under it. Notices that come while one shows are added as further
// lines (the newest kMaxLines); the panel hides kShowSeconds after the last one came.

#include <deque>
#include <string>

#include "platform/core/Object.h"
#include "platform/script/ui/ManagedPanel.h"

namespace engine {
class Text;
}

namespace veyra {

class NoticePanel : public engine::ManagedPanel {
public:
    static constexpr std::size_t kMaxLines = 3;

    // --- set by the designer -------------------------------------------------------------------
    engine::Ref<engine::Text> text;

    // Shows `line` (with the notices still on screen).
    void Present(const std::string& line);
    [[nodiscard]] const std::deque<std::string>& Lines() const { return lines_; }

protected:
    void UpdatePanel() override;

private:
    std::deque<std::string> lines_;
    double hideAt_ = 0;
};

}  // namespace veyra
