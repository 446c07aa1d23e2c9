#pragma once
// Play in a terminal: the printed lines with their authors, the visible choices numbered and the
// panels as they show and hide go to standard output, and nothing else (the log has its own file).
// Keys, read without waiting for Enter:
//   Enter, Space  continue (delivered as those keys, so the game's own input bindings decide)
//   1 … 9         pick that choice          s  skip mode on/off      a  auto-play on/off
//   b             the phone's back key      q  quit                  h  this help
//   arrows, Esc   delivered as those keys; capital A and B as the letter keys
// Frames run at the pace of real time. Once the screen has been still for a moment (nothing typed or
// printed, nothing animating: World::SecondsUntilNextEvent), the loop sleeps until a key comes, the
// next timed thing in the game is due, or at most kMaxIdleSleep, and then runs one frame as long as
// the frames it slept through: game time keeps following real time in whole frames.
//
// Piped play (standard input a pipe or a file) prints the same, and reads one line each time the
// game waits for the player: after something new has shown and the screen has been still for a
// moment, or when a terminal view waits. An empty line continues, a number picks that choice, any
// other line is read as the keys above ("q" quits); the end of the input quits. Frames run as fast
// as they can.
//
// Terminal views (TerminalView.h) add text forms of the game's panels to both.

#include <cstdio>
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

// One line of piped input: "" is continue (Return), a whole number picks that choice, anything else
// is read as the keys typed on a terminal. Spaces around the line do not count.
[[nodiscard]] std::vector<TerminalCommand> DecodeInputLine(std::string_view line);

[[nodiscard]] std::string TerminalHelpText();

struct TerminalPlayOptions {
    double fixedDt = 1.0 / 60.0;
    std::function<void()> stepFrame;
    // A frame of the given length (a whole number of fixedDt); stepFrame when unset.
    std::function<void(double)> stepFrameOf;
    std::function<bool()> stopRequested;
    std::FILE* out = stdout;
    // Piped play: game time the screen must stay still before the next line is read, and the most
    // game time to wait for anything to change after a line.
    double settleSeconds = 0.5;
    double lineLimitSeconds = 10;
};

// Terminal play's idle sleep: the game time the screen stays still before it begins, and its
// longest sleep (what a component animating in its own Update waits at most for a frame).
inline constexpr double kIdleSettleSeconds = 0.5;
inline constexpr double kMaxIdleSleep = 0.5;

// Plays until the game quits, `q`, or a stop is requested.
void RunTerminalPlay(engine::World& world, EngineBridge& bridge, const TerminalPlayOptions& options);
// Plays the lines read from fd until the game quits, `q`, a stop is requested (also while waiting
// for a line) or the input ends.
void RunLinePlay(engine::World& world, EngineBridge& bridge, const TerminalPlayOptions& options, int fd);

}  // namespace veyra::frontend
