#pragma once
// Terminal play of the panel in front (the last shown child of the UI's "ModalUI" layer): its usable
// buttons, toggles and sliders, numbered in the order of the panel's tree, and the commands that work
// them. A command line is started with ':' in terminal play and ended with Enter:
//   :        the menu again              :N       press button N, or tap toggle N
//   :N V     set slider N to V (within the slider's bounds)
// The menu is printed whenever a panel comes to the front.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Selectable;
class World;
}  // namespace engine

namespace veyra::frontend {

enum class PanelItemKind { Button, Toggle, Slider };

struct PanelItem {
    PanelItemKind kind = PanelItemKind::Button;
    std::string name;   // the path below the panel ("ScreenMode/Window")
    std::string label;  // the text shown on it, when it has one
    engine::Selectable* widget = nullptr;
};

// The panel in front, or null when no modal panel is shown.
[[nodiscard]] engine::GameObject* FrontPanel(const engine::World& world);
// The active, interactable widgets below the panel, in tree order.
[[nodiscard]] std::vector<PanelItem> PanelItems(const engine::GameObject& panel);
// "[Settings]\n  1) Return\n  2) MusicVolume = 0.80 (0 to 1)\n  3) [x] ScreenMode/Window …"
[[nodiscard]] std::string DescribePanel(const engine::GameObject& panel, const std::vector<PanelItem>& items);
// Runs one command line (without the ':'); returns what to tell the player.
[[nodiscard]] std::string RunPanelCommand(engine::World& world, std::string_view line);

// Collects the bytes of a ':' command line in terminal play; everything else passes through.
class PanelCommandLine {
public:
    // The bytes that are not part of a command line; finished lines go to `lines`.
    [[nodiscard]] std::string Feed(std::string_view bytes, std::vector<std::string>& lines);
    [[nodiscard]] bool Collecting() const { return collecting_; }
    [[nodiscard]] const std::string& Pending() const { return line_; }

private:
    bool collecting_ = false;
    std::string line_;
};

}  // namespace veyra::frontend
