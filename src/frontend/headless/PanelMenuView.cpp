/*
 * Each frame hands the menu the choice state and the functions that print its entries and texts,
 * and turns a chosen number into a press on that menu.
 */
#include "frontend/headless/PanelMenuView.h"

#include "frontend/common/EngineBridge.h"
#include "frontend/headless/GalleryView.h"
#include "frontend/headless/TerminalPlay.h"
#include "frontend/headless/TerminalText.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/movie/MoviePlayer.h"

namespace veyra::frontend {

void PanelMenuView::AfterFrame(TerminalContext& context) {
    const auto* movies = engine::ScriptEngine::GetService<engine::MoviePlayer>();
    const bool playing = movies && movies->Playing();
    // Holds only on the frame where playing ends. It must come before Update, which then finds no
    // remembered paths and prints the menu again.
    if (moviePlayed_ && !playing) menu_.Reshow();
    moviePlayed_ = playing;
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
