#pragma once
// The history (the engine's backlog panel) in terminal play. On screen it is a scrolling page over
// the story; in a terminal it is printed once when it opens, an entry a line ("Kai: …", a picked
// choice with its options, the picked one marked "> "), as a reader sees it (ReaderText), and it
// closes again with Enter, Space, Esc or b. While it is open the choices behind it cannot be picked.

#include "frontend/headless/TerminalView.h"

namespace veyra::frontend {

class HistoryView final : public TerminalView {
public:
    static constexpr const char* kOpened = "(history: Enter, Esc or b closes it)";
    static constexpr const char* kEmpty = "  | (nothing yet)";
    static constexpr const char* kBehind = "(the history is open: Enter, Esc or b closes it)";

    void AfterFrame(TerminalContext& context) override;
    bool OnCommand(TerminalContext& context, const TerminalCommand& command) override;
    [[nodiscard]] bool WaitsForPlayer(TerminalContext& context) override;

private:
    bool shown_ = false;
};

}  // namespace veyra::frontend
