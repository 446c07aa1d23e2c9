#pragma once
// A test world: its own data folder, a fixed frame time, a simulated real clock that advances with
// the frames (so real-time waits are repeatable), input injection and a log capture that lives as
// long as the test.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Input.h"
#include "platform/core/KeyCode.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/TempDir.h"

namespace engine::testing {

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture();
    ~WorldFixture() override;

    World& world() { return *world_; }
    LogCapture& log() { return log_; }
    [[nodiscard]] const std::filesystem::path& dataPath() const { return dataDir_.path(); }

    // Frame time for Step; default 1/60 s.
    double frameTime = 1.0 / 60.0;

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of unscaled time have passed.
    void StepSeconds(double seconds);
    // Steps until the predicate holds, at most `maxSeconds`; false if it never did.
    bool StepUntil(const std::function<bool()>& predicate, double maxSeconds = 30);

    // Adds real time that passes outside the frames (a slow frame, a device in the background).
    void AdvanceRealTime(double seconds) { realNow_ += seconds; }

    void PressKey(KeyCode key);  // down and up within the next frame, then steps it
    void PointerAt(Vec2 position) { world_->input().QueuePointerMove(position); }
    void PointerDown() { world_->input().QueuePointerDown(); }
    void PointerUp() { world_->input().QueuePointerUp(); }

    // Ends the world (as the process would on quit) and starts a new one on the same data folder.
    void RestartWorld();

private:
    std::unique_ptr<World> MakeWorld();

    TempDir dataDir_;
    LogCapture log_;
    double realNow_ = 0;
    std::unique_ptr<World> world_;
};

}  // namespace engine::testing
