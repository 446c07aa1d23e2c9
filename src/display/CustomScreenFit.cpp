/*
 * Holds a plain window at 16:9 by comparing the screen size with the one kept in screenWidth and
 * screenHeight. Update decides which side leads, a Fit method derives the other side and requests
 * the resolution, and Remember stores what the screen then reports as the baseline for the next
 * comparison.
 */
#include "display/CustomScreenFit.h"

#include <string>

#include "display/ScreenFitMath.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"

namespace veyra {

void CustomScreenFit::Awake() {
    engine::Screen& screen = world().screen();
    screenWidth = screen.width();
    screenHeight = screen.height();
    engine::Log::Debug(std::to_string(screenWidth) + "  " + std::to_string(screenHeight));
    screen.SetResolution(1920, 1080, true);
}

void CustomScreenFit::Remember() {
    const engine::Screen& screen = world().screen();
    screenWidth = screen.width();
    screenHeight = screen.height();
}

void CustomScreenFit::FitHeightToWidth(int width) {
    // Width 1000 gives 1000 / 1.7777778 = 562.5, and the half goes to the even number, 562.
    const int height = ScreenFitMath::RoundHalfEven(static_cast<float>(width) / ScreenFitMath::kAspect);
    screenHeight = height;
    world().screen().SetResolution(width, height, false);
    Remember();
}

void CustomScreenFit::FitWidthToHeight(int height) {
    const int width = ScreenFitMath::RoundHalfEven(static_cast<float>(height) * ScreenFitMath::kAspect);
    world().screen().SetResolution(width, height, false);
    Remember();
}

void CustomScreenFit::Update() {
    const engine::Screen& screen = world().screen();
    if (screen.fullScreenMode() != engine::FullScreenMode::Windowed) return;
    const int W = screen.width();
    const int H = screen.height();
    if (W <= 0 || H <= 0) return;
    const int sw = screenWidth;
    const int sh = screenHeight;
    // The side that shrank leads, even if the other one grew in the same frame. When both shrank,
    // the width leads if the remembered size was wider than high.
    if (W < sw || H < sh) {
        if (W < sw && H >= sh)
            FitHeightToWidth(W);
        else if (H < sh && W >= sw)
            FitWidthToHeight(H);
        else if (sh < sw)
            FitHeightToWidth(W);
        else
            Remember();
        return;
    }
    if (W == sw && H == sh)
        Remember();
    else if (W > sw && H <= sh)
        FitHeightToWidth(W);
    else if (H > sh && W <= sw)
        FitWidthToHeight(H);
    else if (sh > sw)
        FitHeightToWidth(W);
    else
        Remember();
}

}  // namespace veyra
