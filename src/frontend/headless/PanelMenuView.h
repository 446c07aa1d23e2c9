#pragma once
// The numbered menu of the buttons a player could press besides the choices (PanelMenu), as a
// terminal view: it prints the menu and the frontmost panel's texts as they change, and a number
// picks a button while no choice is on screen. After a movie (the gallery's replay, say) it shows the
// menu again, since the movie's trace has pushed it out of sight.

#include "frontend/headless/PanelMenu.h"
#include "frontend/headless/TerminalView.h"

namespace veyra::frontend {

class PanelMenuView final : public TerminalView {
public:
    void AfterFrame(TerminalContext& context) override;
    bool OnCommand(TerminalContext& context, const TerminalCommand& command) override;

private:
    PanelMenu menu_;
    bool moviePlayed_ = false;
};

}  // namespace veyra::frontend
