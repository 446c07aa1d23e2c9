#pragma once
// The world's clocks, advanced once at the start of every frame and read by everything else.
// Nothing reads the system clock directly: real time comes from the world's RealClock so that a
// headless run with a fixed frame time is repeatable to the frame.

#include <cstdint>
#include <functional>

namespace engine {

class Time {
public:
    // Seconds of game time since the world began; stands still while timeScale is 0.
    [[nodiscard]] double time() const { return time_; }
    // Game-time length of the current frame (frame time × time scale).
    [[nodiscard]] double deltaTime() const { return deltaTime_; }
    [[nodiscard]] double unscaledTime() const { return unscaledTime_; }
    [[nodiscard]] double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Seconds of real (wall) time since the world began, as the world's real clock reports it.
    [[nodiscard]] double realtimeSinceStartup() const { return realtime_; }
    [[nodiscard]] std::uint64_t frameCount() const { return frameCount_; }

    [[nodiscard]] double timeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // Called by World::Tick only.
    void Advance(double frameSeconds, double realSeconds) {
        unscaledDeltaTime_ = frameSeconds;
        deltaTime_ = frameSeconds * timeScale_;
        unscaledTime_ += frameSeconds;
        time_ += deltaTime_;
        realtime_ = realSeconds;
        ++frameCount_;
    }

private:
    double time_ = 0;
    double deltaTime_ = 0;
    double unscaledTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double realtime_ = 0;
    double timeScale_ = 1;
    std::uint64_t frameCount_ = 0;
};

// Source of real time in seconds. The default reads a monotonic clock; tests and headless runs
// install a simulated one that advances with the frames.
using RealClock = std::function<double()>;

[[nodiscard]] RealClock SystemRealClock();

}  // namespace engine
