/*
 * Prints the backlog panel to the terminal and takes the commands that close it. AfterFrame
 * compares the panel's visibility with shown_, so the entries are printed when it turns visible
 * and not again until a frame has seen it hidden. The panel is looked up anew on each call, so no
 * pointer to it outlives one.
 */
#include "frontend/headless/HistoryView.h"

#include <sstream>

#include "frontend/headless/TerminalPlay.h"
#include "frontend/headless/TerminalText.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/backlog/BacklogPanel.h"
#include "platform/script/ui/UIManager.h"

namespace veyra::frontend {

namespace {

// Null without the service or without the panel; callers treat both as closed.
engine::BacklogPanel* History() {
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    return ui ? ui->GetUI<engine::BacklogPanel>() : nullptr;
}

}  // namespace

void HistoryView::AfterFrame(TerminalContext& context) {
    engine::BacklogPanel* history = History();
    const bool visible = history && history->Visible();
    if (!visible) {
        // Arms the printout for the next opening.
        shown_ = false;
        return;
    }
    if (shown_) return;
    shown_ = true;
    context.print(kOpened);
    if (history->messages().empty()) context.print(kEmpty);
    for (const engine::BacklogMessage& entry : history->messages()) {
        if (entry.Choice) {
            // A choice entry holds its options in one text, one per line.
            std::istringstream options(entry.text);
            for (std::string option; std::getline(options, option);) context.print("  | " + ReaderChoiceLine(option));
            continue;
        }
        // Without a name or an id the text stands alone, with no "name: " in front.
        const std::string& author = entry.author.empty() ? entry.authorId : entry.author;
        context.print("  | " + ReaderText(author.empty() ? entry.text : author + ": " + entry.text));
    }
}

bool HistoryView::OnCommand(TerminalContext& context, const TerminalCommand& command) {
    engine::BacklogPanel* history = History();
    if (!history || !history->Visible()) return false;
    const bool closes = command.action == TerminalAction::Back ||
                        (command.action == TerminalAction::Key &&
                         (command.key == engine::KeyCode::Return || command.key == engine::KeyCode::Space ||
                          command.key == engine::KeyCode::Escape));
    if (closes) {
        history->Hide();
        return true;
    }
    if (command.action == TerminalAction::Choose) {
        // Reports the pick as handled without making it.
        context.print(kBehind);
        return true;
    }
    return false;
}

bool HistoryView::WaitsForPlayer(TerminalContext& context) {
    (void)context;
    const engine::BacklogPanel* history = History();
    // An open panel counts only after AfterFrame has printed it.
    return shown_ && history && history->Visible();
}

}  // namespace veyra::frontend
