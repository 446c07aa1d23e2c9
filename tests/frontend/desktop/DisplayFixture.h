#pragma once
// What the window's tests share: an X display (the one in $DISPLAY, else an Xvfb the test program
// starts on a free display number and stops when it exits), sound through SDL's silent driver, a
// window session on a test world, and pixel probes on captured frames.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/common/GameControls.h"
#include "frontend/desktop/DesktopSession.h"
#include "platform/ui/Texture2D.h"
#include "support/WorldFixture.h"

namespace veyra::desktop::testing {

// Sets $DISPLAY (starting Xvfb once when it is unset) and the silent audio driver. Empty on
// success, else why no display could be had.
[[nodiscard]] std::string EnsureDisplay();

struct Rgb {
    int r = 0, g = 0, b = 0;
};
// The pixel at x, y of a frame, y counted from the top as a player reads a screenshot.
[[nodiscard]] Rgb PixelFromTop(const engine::Texture2D& frame, int x, int y);
// Pixels of the rectangle (from the top) whose brightness passes `threshold` (0–255 average).
[[nodiscard]] int BrightPixels(const engine::Texture2D& frame, int x, int y, int w, int h, int threshold = 200);
[[nodiscard]] std::shared_ptr<engine::Texture2D> LoadPng(const std::filesystem::path& file);

class NoControls final : public frontend::GameControls {
public:
    [[nodiscard]] std::vector<frontend::VisibleChoice> VisibleChoices() const override { return {}; }
    [[nodiscard]] bool InteractionBlocked() const override { return false; }
    bool PressBackKey() override {
        ++backPresses;
        return true;
    }
    int backPresses = 0;
};

// A test world with a hidden software-rendered window of 640 × 360 over it.
class WindowFixture : public engine::testing::WorldFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] DesktopWindow& window() { return session_->window(); }
    // Steps a frame and draws it; returns the drawn frame.
    std::shared_ptr<engine::Texture2D> DrawFrame();
    // A canvas covering the window at one unit per pixel, for the test's graphics.
    engine::GameObject& MakeCanvas();

    NoControls controls;

private:
    std::unique_ptr<DesktopSession> session_;
};

}  // namespace veyra::desktop::testing
