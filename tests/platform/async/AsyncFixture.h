#pragma once
// A world for coroutine tests: 1/60 s frames, a simulated real clock the test can push ahead, a log
// capture, and a trace that coroutines and components append to so order bugs show in one
// assertion. After every test the world is ended and the fixture checks that no coroutine frame or
// task state outlived it and that nothing logged an error the test did not expect.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine::testing {

// Lines of "<what> @<frame>", so a trace shows where in the frame loop each step ran.
struct Trace {
    std::vector<std::string> lines;
    void Mark(const std::string& what) {
        const World* world = World::Current();
        lines.push_back(what + " @" + std::to_string(world ? world->time().frameCount() : 0));
    }
};

class AsyncTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    AsyncTest();
    ~AsyncTest() override;
    void TearDown() override;

    World& world() { return *world_; }
    LogCapture& log() { return log_; }
    // The frame the world is in (0 before the first Tick).
    [[nodiscard]] std::uint64_t frame() const { return world_->time().frameCount(); }

    // Runs frames; the simulated real clock moves with them.
    void Tick(int frames = 1);
    // Real time that passes between frames (a slow frame, the app in the background).
    void AdvanceRealTime(double seconds) { realNow_ += seconds; }
    // Ends the world now, as quitting would, with whatever still waits in it.
    void EndWorld() { world_.reset(); }
    // A fresh world (and real clock) for the next case of a table.
    void RestartWorld();

    // Marks the present hook (frame phase 7) in the trace.
    void RecordPresent() {
        world_->SetPresenter([this](World&) { trace.Mark("present"); });
    }

    Trace trace;
    bool expectErrors = false;  // set by tests that assert on the error lines themselves

private:
    LogCapture log_;
    double realNow_ = 0;
    std::unique_ptr<World> world_;
    std::size_t framesBefore_ = 0;
    std::size_t statesBefore_ = 0;
};

// Records Update and LateUpdate into the fixture's trace; runs an optional action
// in Update (tests start coroutines from there).
class Recorder : public Component {
public:
    explicit Recorder(Trace& trace, std::function<void()> onUpdate = {})
        : trace_(trace), onUpdate_(std::move(onUpdate)) {}

protected:
    void Update() override {
        trace_.Mark("Update");
        if (onUpdate_) onUpdate_();
    }
    void LateUpdate() override { trace_.Mark("LateUpdate"); }

private:
    Trace& trace_;
    std::function<void()> onUpdate_;
};

}  // namespace engine::testing
