#pragma once
// Says how to go on when the story has stopped playing with nothing left to choose: once per stop,
// after the script player has stayed stopped for a second of game time (a story that jumps to the
// title stops only for a moment). With buttons on screen (the title's, after a save or an ending)
// it points to them and does not call the story over: a save at the title is the middle of it.

#include "frontend/headless/TerminalView.h"

namespace veyra::frontend {

class StoryEndView final : public TerminalView {
public:
    static constexpr const char* kNotice = "(the story is over: press q to quit)";
    static constexpr const char* kNoticeWithButtons = "(pick one of the buttons above, or press q to quit)";
    static constexpr double kQuietSeconds = 1.0;

    void AfterFrame(TerminalContext& context) override;
    [[nodiscard]] bool WaitsForPlayer(TerminalContext& context) override;

private:
    bool played_ = false;
    bool ended_ = false;
    double stoppedAt_ = -1;  // unscaled time the player stopped; -1 while it plays
};

}  // namespace veyra::frontend
