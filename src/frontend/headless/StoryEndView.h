#pragma once
// Says so when the story has stopped playing with nothing left to choose, and how to go on; once per
// ending (a story that plays again can end again).

#include "frontend/headless/TerminalView.h"

namespace veyra::frontend {

class StoryEndView final : public TerminalView {
public:
    static constexpr const char* kNotice = "(the story is over: press q to quit)";

    void AfterFrame(TerminalContext& context) override;
    [[nodiscard]] bool WaitsForPlayer(TerminalContext& context) override;

private:
    bool played_ = false;
    bool ended_ = false;
};

}  // namespace veyra::frontend
