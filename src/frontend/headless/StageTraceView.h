#pragma once
// A short trace in terminal play of what only a screen would show: a movie starting ("[movie: the
// title its gallery slot shows, or its id]") or cut short, each subtitle line as it comes up
// ("  ~ The lantern went out at dawn. ~"), and the screen effects ("[the screen flashes white]").
// It reads the lines the movie player, the subtitle animations and the effects panel log, which name
// exactly those moments, and prints them after the frame they happened in.

#include <string>
#include <vector>

#include "frontend/headless/TerminalView.h"
#include "platform/core/Log.h"

namespace veyra::frontend {

class StageTraceView final : public TerminalView {
public:
    StageTraceView();
    ~StageTraceView() override;

    // The trace for one log line, or "" when the line is nothing a player would see.
    [[nodiscard]] static std::string TraceOf(engine::World& world, const std::string& logLine);

    void AfterFrame(TerminalContext& context) override;

private:
    std::vector<std::string> pending_;
    engine::Log::SinkId sink_;
};

}  // namespace veyra::frontend
