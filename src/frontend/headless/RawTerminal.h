#pragma once
// Puts the terminal on standard input into character-at-a-time mode without echo for as long as it
// lives, and puts it back as it was when it ends, also when the process dies of a crash signal, so
// a failed run never leaves the player's shell unusable. Ctrl-C still raises SIGINT.

namespace veyra::frontend {

class RawTerminal {
public:
    RawTerminal();
    ~RawTerminal();
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

    // False when standard input is not a terminal or its mode could not be changed.
    [[nodiscard]] bool active() const { return active_; }

private:
    bool active_ = false;
};

}  // namespace veyra::frontend
