#pragma once
// Interactive play in a terminal: the printed lines with their authors, the visible choices
// numbered and the panels as they show and hide go to standard output; the log goes to its side
// stream (stderr or the --log file). Keys, read without waiting for Enter:
//   Enter, Space  continue (delivered as those keys, so the game's own input bindings decide)
//   1 … 9         pick that choice          s  skip mode on/off      a  auto-play on/off
//   b             the phone's back key      q  quit                  h  this help
//   arrows, Esc   delivered as those keys; capital A and B as the letter keys
// Frames run at the pace of real time.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/KeyCode.h"

namespace engine {
class World;
}

namespace veyra::frontend {

class EngineBridge;

enum class TerminalAction { Key, Choose, ToggleSkip, ToggleAuto, Back, Quit, Help };

struct TerminalCommand {
    TerminalAction action = TerminalAction::Key;
    engine::KeyCode key = engine::KeyCode::None;  // Key
    int choice = 0;                               // Choose, 1-based
    friend bool operator==(const TerminalCommand&, const TerminalCommand&) = default;
};

// The commands in a chunk of bytes read from the terminal. Unknown bytes and escape sequences are
// dropped; a sequence cut off at the end of the chunk is dropped too (terminals send one whole).
[[nodiscard]] std::vector<TerminalCommand> DecodeTerminalInput(std::string_view bytes);

[[nodiscard]] std::string TerminalHelpText();

struct TerminalPlayOptions {
    double fixedDt = 1.0 / 60.0;
    std::function<void()> stepFrame;
    std::function<bool()> stopRequested;
};

// Plays until the game quits, `q`, or a stop is requested.
void RunTerminalPlay(engine::World& world, EngineBridge& bridge, const TerminalPlayOptions& options);

}  // namespace veyra::frontend
