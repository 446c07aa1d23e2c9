#pragma once
// Terminal play's view of the buttons a player could press besides the choices: the title screen's,
// the thanks list's, the control panel's … shown as a numbered menu, the way choices are.
//
// Which buttons: while a modal panel is shown, only those of the frontmost one (the last active
// child of the UI service's "ModalUI" layer), as nothing behind it can be reached; otherwise every
// active, enabled, interactable button under the UI root, in hierarchy order. Choice buttons are
// left out (they are numbered as choices). A button's label is the first text under it, or its
// object's name when it has none.
//
// Generic over panels: it reads only the engine's UI state, never a game class. A caller that knows
// the game may pass a labeller that adds to a button's label what its panel shows besides (a lock).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace veyra::frontend {

struct PanelMenuEntry {
    std::string label;
    std::string path;
    engine::Ref<engine::Button> button;
};

class PanelMenu {
public:
    // The label a button is listed under, from the one PanelMenu found.
    using Labeller = std::function<std::string(const engine::Button& button, const std::string& label)>;

    // What could be pressed now; empty without a UI service.
    [[nodiscard]] static std::vector<PanelMenuEntry> Entries(engine::World& world, const Labeller& labeller = {});
    // "1) Continue | 2) New game | …"
    [[nodiscard]] static std::string Describe(const std::vector<PanelMenuEntry>& entries);
    // What the frontmost modal panel shows besides its buttons (a list of names, a page label), in
    // hierarchy order; empty without a modal panel.
    [[nodiscard]] static std::vector<std::string> Texts(engine::World& world);

    // Once a frame: when no choice is visible and the buttons changed (a menu covered by choices for a
    // while has not), `show` gets the new menu;
    // when the frontmost modal panel's texts changed, `showTexts` gets them.
    void Update(engine::World& world, bool choicesVisible,
                const std::function<void(const std::vector<PanelMenuEntry>&)>& show,
                const std::function<void(const std::vector<std::string>&)>& showTexts = {},
                const Labeller& labeller = {});
    // Presses entry n (1-based) of the menu last shown; false when there is no such entry or it can
    // no longer be pressed.
    bool Pick(int n);
    [[nodiscard]] const std::vector<PanelMenuEntry>& shown() const { return shown_; }
    // The next update shows the menu again even when it has not changed (a movie played over it).
    void Reshow() { shownPaths_.clear(); }

private:
    std::vector<PanelMenuEntry> shown_;
    std::vector<std::string> shownPaths_;
    std::vector<std::string> shownTexts_;
    bool covered_ = false;  // by choices, at the last update
};

}  // namespace veyra::frontend
