#pragma once
// Runs the game without a window: in a terminal, from an input script, or for a fixed time.
// Frames advance by the fixed frame time and real time is simulated from it, so two runs with the
// same options and seed are the same to the frame.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "frontend/common/CommandLine.h"
#include "platform/script/ui/ScreenAudit.h"

namespace engine {
class World;
}

namespace veyra::frontend {

class EngineBridge;
class InputDriver;
class StageUnderlay;

// What a front end with a window adds to the loop below. The loop, the boot, the input-script
// driver and the log stay the same, so a scripted run plays the same frames with or without a window.
struct FrontEndHooks {
    std::string name = "headless";  // in the run's first and last log lines
    // After the world exists and before the game boots: install measurers, outputs, the window.
    // A non-empty result is the reason the front end cannot run (exit status 2).
    std::function<std::string(engine::World&, EngineBridge&)> start;
    // Before each frame: the window's events become the frame's input.
    std::function<void()> pollEvents;
    // After the game's presenter work, inside the frame.
    std::function<void(engine::World&)> present;
    // Unscripted play: waits (for window events or the next frame's time) until `deadline` on the
    // steady clock. Without it, unscripted play without a terminal sleeps until the next frame.
    std::function<void(std::chrono::steady_clock::time_point deadline)> waitUntil;
    // Unscripted paced play: the length of the next frame, given the fixed one. A window returns a
    // longer one while its picture has not changed for a while, so an idle game wakes less often
    // and its clocks still follow real time. Scripted runs always use the fixed frame time.
    std::function<double(double fixedSeconds)> frameSeconds;
    // With --audit: the pictures the front end drew in its last drawn frame. Without it the audit
    // checks the frame as the headless composer would compose it.
    std::function<const std::vector<engine::DrawnPicture>*()> drawnPictures;
    // Plays the run in place of an input script (the run counts as scripted: no stdin, fixed
    // frames); returns the exit status. `veyra explore` drives its routes this way.
    std::function<int(engine::World&, EngineBridge&, InputDriver&)> play;
    // Nothing on stderr: no echo of errors, no closing summary line.
    bool quiet = false;
    // True when the window's own unscripted loop replaces terminal play.
    bool interactive = false;
    // After the run, before the engine goes down.
    std::function<void()> stop;
};

// A run set up and booted, whose frames the caller drives. RunGame plays one to its end at once; a
// browser, which must get control back after every frame, calls PlayFrame from its frame callback.
class GameRun {
public:
    // Sets the run up and boots the game. Null when it cannot run: `status` is then the exit status.
    [[nodiscard]] static std::unique_ptr<GameRun> Start(const Options& options, FrontEndHooks& hooks, int& status);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Plays to the end as the options say (input script, terminal, piped lines, or paced) and
    // returns the exit status.
    [[nodiscard]] int Play();
    // One unscripted frame of `seconds`; false once the game has quit or a stop was asked for.
    bool PlayFrame(double seconds);
    // Logs the run's last line (once) and returns its exit status.
    [[nodiscard]] int Finish();
    [[nodiscard]] engine::World& world();

private:
    GameRun();
    struct State;
    std::unique_ptr<State> state_;
};

// The pictures of the frame as the headless composer composes it: the story's stage as the
// screenshot draws it, then the UI's images.
[[nodiscard]] std::vector<engine::DrawnPicture> ComposedPictures(engine::World& world, StageUnderlay& stage);

// Returns the process exit status.
[[nodiscard]] int RunHeadless(const Options& options);
// The same with hooks of a caller that drives the run (see FrontEndHooks::play).
[[nodiscard]] int RunHeadless(const Options& options, FrontEndHooks& hooks);
[[nodiscard]] int RunGame(const Options& options, FrontEndHooks& hooks);

}  // namespace veyra::frontend
