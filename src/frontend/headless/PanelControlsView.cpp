/*
 * Remembers the panel last seen in front, so that a panel's numbered list is printed on the frame
 * it arrives and not on those after.
 */
#include "frontend/headless/PanelControlsView.h"

#include <algorithm>
#include <sstream>

#include "frontend/headless/PanelControls.h"
#include "platform/core/GameObject.h"

namespace veyra::frontend {

namespace {

void PrintLines(TerminalContext& context, const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) context.print(line);
}

}  // namespace

void PanelControlsView::AfterFrame(TerminalContext& context) {
    engine::GameObject* front = FrontPanel(context.world);
    if (front == front_.get()) return;
    // Stored even when null, so a panel that closes and later comes back is printed again.
    front_ = front;
    if (!front) return;
    const auto items = PanelItems(*front);
    const bool more = std::any_of(items.begin(), items.end(),
                                  [](const PanelItem& item) { return item.kind != PanelItemKind::Button; });
    if (more) PrintLines(context, DescribePanel(*front, items));
}

}  // namespace veyra::frontend
