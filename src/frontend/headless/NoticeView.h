#pragma once
// Terminal play's form of the notice panel: each notice the game shows, once, as its own line
// "Notice: <text>", between the story's lines.

#include <cstddef>

#include "frontend/headless/TerminalView.h"

namespace veyra::frontend {

class NoticeView final : public TerminalView {
public:
    void AfterFrame(TerminalContext& context) override;

private:
    std::size_t printed_ = 0;
};

}  // namespace veyra::frontend
