#pragma once
// Plays an input script against a running world: advances frames, feeds keys, pointer and taps,
// clicks widgets, picks choices and checks the log. Every step that feeds input steps at least one
// frame afterwards, so the game has seen it before the next step looks at anything; `key` and
// `back` step two (the press, then a frame without it), so two presses in a row stay two presses.
//
// Log matching works like an expect tool reading a stream: `until` looks at the lines logged since
// the line its previous match consumed (lines logged during a click or a wait count), so two
// `until`s for the same text wait for two lines; `expect` looks at every line logged so far.
// The recorder is installed at construction, so lines logged while the game boots count.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frontend/common/GameControls.h"
#include "frontend/common/OutputTarget.h"
#include "frontend/headless/InputScript.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace veyra::frontend {

struct InputDriverOptions {
    double fixedDt = 1.0 / 60.0;
    std::string label = "input";  // the script's name in messages
    // Advances the world by one frame of fixedDt (the runner also keeps the simulated real clock).
    std::function<void()> stepFrame;
    // True when the run must end now (a signal, the time limit). The game's own quit is seen too.
    std::function<bool()> stopRequested;
    // Where `screenshot FILE` may not write, and where it may make folders.
    OutputPlaces outputPlaces{};
};

struct InputDriverResult {
    bool failed = false;
    // "input.txt:7: until \"Kai: What lantern?\": …" when failed.
    std::string message;
};

class InputDriver {
public:
    InputDriver(engine::World& world, GameControls& game, InputDriverOptions options);
    ~InputDriver();
    InputDriver(const InputDriver&) = delete;
    InputDriver& operator=(const InputDriver&) = delete;

    // Runs the steps in order; stops early on the first failure, on `quit`, when the game quits or
    // when a stop is requested.
    [[nodiscard]] InputDriverResult Run(const std::vector<InputStep>& steps);

    [[nodiscard]] const std::vector<std::string>& logLines() const { return lines_; }

private:
    // Empty on success, else the reason (without the line prefix).
    using StepResult = std::string;

    [[nodiscard]] StepResult Execute(const InputStep& step);
    [[nodiscard]] StepResult Until(const InputStep& step);
    [[nodiscard]] StepResult Expect(const InputStep& step) const;
    [[nodiscard]] StepResult Click(const InputStep& step);
    [[nodiscard]] StepResult Choose(const InputStep& step);
    [[nodiscard]] StepResult Tap(const InputStep& step);
    [[nodiscard]] StepResult Drag(const InputStep& step);
    [[nodiscard]] StepResult Hover(const InputStep& step);
    [[nodiscard]] StepResult Screenshot(const InputStep& step);
    // The live object at the path, or null with `error` set.
    [[nodiscard]] engine::GameObject* Resolve(const std::string& path, std::string& error) const;
    [[nodiscard]] std::int64_t FramesFor(double seconds) const;
    // False when the run ended (quit, stop) instead.
    bool Frame();
    [[nodiscard]] bool Ended() const;

    engine::World& world_;
    GameControls& game_;
    InputDriverOptions options_;
    std::vector<std::string> lines_;
    std::size_t untilCursor_ = 0;
    engine::Log::SinkId sink_;
};

}  // namespace veyra::frontend
