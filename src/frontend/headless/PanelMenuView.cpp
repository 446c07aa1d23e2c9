#include "frontend/headless/PanelMenuView.h"

#include "frontend/common/EngineBridge.h"
#include "frontend/headless/GalleryView.h"
#include "frontend/headless/TerminalPlay.h"
#include "frontend/headless/TerminalText.h"

namespace veyra::frontend {

void PanelMenuView::AfterFrame(TerminalContext& context) {
    menu_.Update(
        context.world, !context.bridge.VisibleChoices().empty(),
        [&](const auto& entries) { context.print("  " + ReaderText(PanelMenu::Describe(entries))); },
        [&](const auto& texts) {
            for (const auto& text : texts) context.print("  | " + ReaderText(text));
        },
        GalleryLabel);
}

bool PanelMenuView::OnCommand(TerminalContext& context, const TerminalCommand& command) {
    if (command.action != TerminalAction::Choose || !context.bridge.VisibleChoices().empty()) return false;
    return menu_.Pick(command.choice);
}

}  // namespace veyra::frontend
