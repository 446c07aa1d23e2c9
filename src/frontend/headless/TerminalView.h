#pragma once
// A text form of part of the game for terminal play: a modal panel's buttons as a numbered menu, a
// mini-game's prompt, the notice that the story is over. Terminal play (typed or piped) asks every
// view, in the order MakeTerminalViews() lists them:
//   AfterFrame       after each frame, to print what changed (through context.print)
//   OnCommand        for each command the player gives, before the default handling; return true
//                    when the view took it (a digit picking one of its buttons, say)
//   WaitsForPlayer   whether it is waiting for the player now; piped input reads its next line as
//                    soon as any view (or the story) waits
// A new view is a class in its own file pair here plus one line in TerminalViews.cpp.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace veyra::frontend {

class EngineBridge;
struct TerminalCommand;

struct TerminalContext {
    engine::World& world;
    EngineBridge& bridge;
    // Prints one line of the play (a newline is added).
    std::function<void(const std::string&)> print;
};

class TerminalView {
public:
    TerminalView() = default;
    virtual ~TerminalView() = default;
    TerminalView(const TerminalView&) = delete;
    TerminalView& operator=(const TerminalView&) = delete;

    virtual void AfterFrame(TerminalContext& context) { (void)context; }
    virtual bool OnCommand(TerminalContext& context, const TerminalCommand& command) {
        (void)context;
        (void)command;
        return false;
    }
    [[nodiscard]] virtual bool WaitsForPlayer(TerminalContext& context) {
        (void)context;
        return false;
    }
};

// Every view terminal play consults, fresh for each session.
[[nodiscard]] std::vector<std::unique_ptr<TerminalView>> MakeTerminalViews();

}  // namespace veyra::frontend
