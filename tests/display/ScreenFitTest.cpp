/*
 * Three components that hold the game at 16:9 are driven through the world's screen: RectScreenFit
 * resizes to suit a canvas rectangle, CustomScreenFit corrects the window's own size, and
 * CameraAspectRatio narrows the camera's viewport instead. Tests set a display, resolution or
 * rectangle, then call the fit directly or step frames, and read the result back from the screen,
 * the log or the recorded changes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "display/CameraAspectRatio.h"
#include "display/CustomScreenFit.h"
#include "display/RectScreenFit.h"
#include "platform/core/Screen.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "support/WorldFixture.h"

namespace veyra {
namespace {

using engine::FullScreenMode;
using engine::Resolution;

// A pixel canvas with a rectangle of a size the test sets, standing in for the window.
class ScreenFitTest : public engine::testing::WorldFixture {
protected:
    RectScreenFit& MakeFitter(float rectWidth, float rectHeight) {
        engine::GameObject& root = world().CreateObject("Fit");
        auto& canvas = root.AddComponent<engine::Canvas>();
        rect = &world().CreateObject("WindowRect", &root);
        SetRect(rectWidth, rectHeight);
        // Held until the function returns, so the fitter is added and given its canvas and
        // rectangle while the guard is in force. It has to come before AddComponent.
        const engine::World::ActivationGuard guard(world());
        auto& fitter = root.AddComponent<RectScreenFit>();
        fitter.canvas = &canvas;
        fitter.rect = rect;
        return fitter;
    }
    // MakeFitter must have run first, since rect is null until then.
    void SetRect(float w, float h) { rect->rectTransform().sizeDelta = {w, h}; }
    // Install this after the set-up changes a test does not want to see, or they are recorded too.
    // Entries read like "1500x843 windowed".
    void RecordChanges() {
        world().screen().SetChangeHandler([this](int w, int h, FullScreenMode mode) {
            changes.push_back(std::to_string(w) + "x" + std::to_string(h) +
                              (mode == FullScreenMode::Windowed ? " windowed" : " full"));
        });
    }

    engine::GameObject* rect = nullptr;
    std::vector<std::string> changes;
};

struct FitCase {
    const char* name;
    Resolution display;
    bool fullScreen;
    // The size of the rectangle standing in for the window; the full-screen rows leave it at zero
    // because their result follows from the display.
    float rectWidth, rectHeight;
    int expectWidth, expectHeight;
    // The exact log line shows which branch was taken, which the resulting size alone would not
    // prove.
    const char* logLine;
};
// Named in test output by its case, not by its bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class RectScreenFitCases : public ScreenFitTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(RectScreenFitCases, FitsFromTheStoredSize) {
    const FitCase& c = GetParam();
    world().screen().SetDisplay(c.display);
    world().screen().SetResolution(1280, 720, c.fullScreen);
    RectScreenFit& fitter = MakeFitter(c.rectWidth, c.rectHeight);
    // The branch is chosen by comparing the rectangle with this stored size, so it is set by hand
    // to make every row start from 1280x720.
    fitter.lastWidth = 1280;
    fitter.lastHeight = 720;
    fitter.FitScreen();
    EXPECT_EQ(world().screen().width(), c.expectWidth);
    EXPECT_EQ(world().screen().height(), c.expectHeight);
    EXPECT_EQ(world().screen().fullScreen(), c.fullScreen);
    EXPECT_TRUE(log().ContainsExact(c.logLine)) << c.logLine;
    if (!c.fullScreen) {
        EXPECT_EQ(fitter.lastWidth, static_cast<float>(c.expectWidth));
        EXPECT_EQ(fitter.lastHeight, static_cast<float>(c.expectHeight));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RectScreenFitCases,
    ::testing::Values(
        FitCase{"WiderFitsByWidth", {2560, 1440}, false, 1500, 720, 1500, 843, "放大witdh"},
        FitCase{"TallerFitsByHeight", {2560, 1440}, false, 1280, 800, 1422, 800, "放大height"},
        FitCase{"BelowTheMinimum", {2560, 1440}, false, 400, 720, 512, 288, "windowed 低于屏幕最大分辨率"},
        FitCase{
            "AboveTheDisplayRefitsToIt", {2560, 1440}, false, 3000, 1700, 2560, 1440, "windowed 高于屏幕最大分辨率"},
        FitCase{"BothShrankNarrowFitsByHeight", {2560, 1440}, false, 1000, 700, 1244, 700, "同时缩小witdh 和 height"},
        FitCase{"NarrowerFitsByWidth", {2560, 1440}, false, 1000, 720, 1000, 562, "缩小width"},
        FitCase{"UnchangedStays", {2560, 1440}, false, 1280, 720, 1280, 720, "分辨率未缩小或放大"},
        FitCase{"FullScreenWideDisplayByHeight", {2400, 1080}, true, 0, 0, 1920, 1080, "Screen: 1920  1080"},
        FitCase{"FullScreenSquareDisplayByWidth", {1600, 1200}, true, 0, 0, 1600, 900, "Screen: 1600  900"}),
    [](const auto& param) { return std::string(param.param.name); });

// A zero-sized rectangle, or a zero-sized display in full screen, offers nothing to fit to. The
// screen must not be changed, and in the windowed half the stored width must survive for when the
// window returns.
TEST_F(ScreenFitTest, AMinimisedWindowIsLeftAlone) {
    world().screen().SetDisplay({2560, 1440});
    world().screen().SetResolution(1280, 720, false);
    RectScreenFit& fitter = MakeFitter(0, 0);
    fitter.lastWidth = 1280;
    fitter.lastHeight = 720;
    RecordChanges();
    fitter.FitScreen();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(fitter.lastWidth, 1280);

    world().screen().SetDisplay({0, 0});
    world().screen().SetResolution(1280, 720, true);
    // Forgets anything the SetResolution call above recorded, so only a change made by FitScreen
    // could fail the next check.
    changes.clear();
    fitter.FitScreen();
    EXPECT_TRUE(changes.empty());
}

TEST_F(ScreenFitTest, ADragGivesOneFitAfterItSettles) {
    world().screen().SetDisplay({2560, 1440});
    world().screen().SetResolution(1280, 720, false);
    MakeFitter(1280, 720);
    StepSeconds(0.5);  // the fit that follows creation
    // Recording starts only once the first fit is over, so the list holds nothing but the drag's
    // result.
    RecordChanges();
    log().Clear();

    // Five frames of dragging, each less than the delay apart, then the window rests.
    for (int width = 1300; width <= 1500; width += 50) {
        // Each new width restarts the wait, so the sizes from 1300 to 1450 never lead to a fit of
        // their own.
        SetRect(static_cast<float>(width), 720);
        Step();
    }
    EXPECT_TRUE(changes.empty());
    StepSeconds(0.3);
    EXPECT_EQ(changes, (std::vector<std::string>{"1500x843 windowed"}));
    EXPECT_EQ(log().Count("放大witdh"), 1u);
}

TEST_F(ScreenFitTest, CustomScreenFitStartsFullScreenAndKeepsAWindowAtSixteenByNine) {
    world().screen().SetResolution(1280, 720, false);
    // The switch to full screen happens as the component is added, with no frame stepped, and the
    // logged size is the one from before it.
    auto& fit = world().CreateObject("Fit").AddComponent<CustomScreenFit>();
    EXPECT_TRUE(log().ContainsExact("1280  720"));
    EXPECT_EQ(world().screen().width(), 1920);
    EXPECT_TRUE(world().screen().fullScreen());

    // Full screen: left alone.
    Step();
    EXPECT_EQ(world().screen().width(), 1920);

    // Leaves full screen and gives the component a frame to take 1920x1080 as its known size, so
    // the first case below differs from it in width only.
    world().screen().SetResolution(1920, 1080, false);
    Step();
    struct Case {
        int w, h, expectW, expectH;
    };
    // 1000 / (16/9) = 562.5 rounds to the even 562; 600 × 16/9 = 1066.67 rounds to 1067.
    for (const Case& c : {Case{1000, 1080, 1000, 562}, Case{1000, 600, 1067, 600}, Case{1067, 600, 1067, 600}}) {
        // Each case starts from the previous result. 1000x1080 changes only the width, so the
        // height follows; 1000x600 then changes only the height from 562, so the width follows.
        // The last repeats the size just reached and must stay put, though 1067x600 is not exactly
        // 16:9.
        world().screen().SetWindowSize(c.w, c.h);
        Step();
        EXPECT_EQ(world().screen().width(), c.expectW) << c.w << "x" << c.h;
        EXPECT_EQ(world().screen().height(), c.expectH) << c.w << "x" << c.h;
    }
    EXPECT_EQ(fit.screenWidth, 1067);
    EXPECT_EQ(fit.screenHeight, 600);
}

TEST_F(ScreenFitTest, CameraAspectRatioLetterboxesAndPillarboxes) {
    engine::GameObject& object = world().CreateObject("Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    object.AddComponent<CameraAspectRatio>();
    struct Case {
        int w, h;
        engine::Rect viewport;
    };
    // On 1600x1200 a 16:9 picture is 900 high, 900 / 1200 = 0.75 of the screen, leaving (1 - 0.75)
    // / 2 = 0.125 for each bar. On 2560x1080 it is 1920 wide, again 0.75. The 16:9 case comes last
    // to show that the full viewport is restored after bars.
    for (const Case& c : {Case{1600, 1200, {0, 0.125f, 1, 0.75f}}, Case{2560, 1080, {0.125f, 0, 0.75f, 1}},
                          Case{1920, 1080, {0, 0, 1, 1}}}) {
        world().screen().SetResolution(c.w, c.h, false);
        Step();
        EXPECT_NEAR(camera.rect.x, c.viewport.x, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(camera.rect.y, c.viewport.y, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(camera.rect.width, c.viewport.width, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(camera.rect.height, c.viewport.height, 1e-5) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace veyra
