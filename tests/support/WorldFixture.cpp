/*
 * Drives a world frame by frame on simulated time, so waits depend on the frames stepped and not
 * on the speed of the machine.
 */
#include "support/WorldFixture.h"

namespace engine::testing {

WorldFixture::WorldFixture() : world_(MakeWorld()) {}

WorldFixture::~WorldFixture() = default;

std::unique_ptr<World> WorldFixture::MakeWorld() {
    WorldOptions options;
    options.dataPath = dataDir_.path().string();
    // A process's real time since startup starts at zero, a restarted one's too.
    options.realClock = [this, start = realNow_] { return realNow_ - start; };
    return std::make_unique<World>(std::move(options));
}

void WorldFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The real clock moves first, so code running in this tick already sees the new time.
        realNow_ += frameTime;
        world_->Tick(frameTime);
    }
}

void WorldFixture::StepSeconds(double seconds) {
    // The slack absorbs rounding: sixty steps of 1/60 may sum to just under 1 and would otherwise
    // cost an extra frame.
    const double end = world_->time().unscaledTime() + seconds - 1e-9;
    while (world_->time().unscaledTime() < end) Step();
}

bool WorldFixture::StepUntil(const std::function<bool()>& predicate, double maxSeconds) {
    const double end = world_->time().unscaledTime() + maxSeconds;
    while (!predicate()) {
        if (world_->time().unscaledTime() >= end) return false;
        Step();
    }
    return true;
}

void WorldFixture::PressKey(KeyCode key) {
    world_->input().QueueKeyPress(key);
    Step();
}

void WorldFixture::RestartWorld() {
    // The old world is gone before the new one opens the same data folder.
    world_.reset();
    world_ = MakeWorld();
}

}  // namespace engine::testing
