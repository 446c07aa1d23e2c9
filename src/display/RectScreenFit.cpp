/*
 * Waits until the watched rectangle has stopped changing size, then requests a resolution of the
 * target aspect. Update polls the rectangle and hands a change to OnRectTransformDimensionsChange,
 * which sets rectChanged and refills fitTime; when the countdown runs out, FitScreen runs once. In
 * windowed mode FitScreen compares the rectangle with lastWidth and lastHeight, the size set by
 * the previous fit, to tell which side was dragged.
 */
#include "display/RectScreenFit.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUtility.h"

namespace veyra {

using engine::Log;
using ScreenFitMath::FitByHeight;
using ScreenFitMath::FitByWidth;
using ScreenFitMath::FloatText;

namespace {

std::string Num(int value) { return std::to_string(value); }

}  // namespace

float RectScreenFit::RectWidth() const { return rect ? engine::LocalRect(*rect).width : 0.0f; }
float RectScreenFit::RectHeight() const { return rect ? engine::LocalRect(*rect).height : 0.0f; }

void RectScreenFit::Awake() {
    engine::Screen& screen = world().screen();
    screen.SetTargetFrameRate(120);
    lastWidth = static_cast<float>(screen.width());
    lastHeight = static_cast<float>(screen.height());
    Log::Debug("last" + FloatText(lastWidth) + "  " + FloatText(lastHeight));
    // Arming the countdown here gives one fit after start even if the rectangle never changes.
    // Storing the present size below keeps the first Update from taking it for a change.
    rectChanged = true;
    fitTime = FitTime;
    seenWidth_ = RectWidth();
    seenHeight_ = RectHeight();
}

void RectScreenFit::OnRectTransformDimensionsChange() {
    rectChanged = true;
    fitTime = FitTime;
    const engine::Screen& screen = world().screen();
    const engine::Rect pixels = canvas ? canvas->pixelRect() : engine::Rect{};
    Log::Debug("canvas: " + FloatText(pixels.width) + "  " + FloatText(pixels.height) +
               "  rect: " + FloatText(RectWidth()) + "  " + FloatText(RectHeight()) +
               "  Screen: " + Num(screen.width()) + "  " + Num(screen.height()));
}

void RectScreenFit::Update() {
    const float w = RectWidth();
    const float h = RectHeight();
    // This must come before the countdown, so that a frame with a change starts again from the
    // full FitTime. At 60 frames per second the default 0.1 s lasts about six frames.
    if (w != seenWidth_ || h != seenHeight_) {
        seenWidth_ = w;
        seenHeight_ = h;
        OnRectTransformDimensionsChange();
    }
    if (!rectChanged || fitTime <= 0) return;
    fitTime -= static_cast<float>(world().time().deltaTime());
    if (fitTime > 0) return;
    fitTime = 0;
    // Cleared before the fit, so a change reported while FitScreen runs arms a new pass instead of
    // being wiped out afterwards.
    rectChanged = false;
    FitScreen();
}

void RectScreenFit::FitScreen() {
    engine::Screen& screen = world().screen();
    const engine::Resolution display = screen.currentResolution();
    const float W = static_cast<float>(display.width);
    const float H = static_cast<float>(display.height);
    Log::Debug("Last：" + FloatText(lastWidth) + "  " + FloatText(lastHeight));

    if (screen.fullScreen()) {
        if (display.width <= 0 || display.height <= 0) return;
        // The display's tighter side decides: 2560 × 1080 (ratio 2.37) is fitted by height to 1920
        // × 1080, and 1280 × 1024 (1.25) by width to 1280 × 720.
        const PixelSize size = W / H >= aspect ? FitByHeight(H, aspect) : FitByWidth(W, aspect);
        screen.SetResolution(size.width, size.height, screen.fullScreenMode());
        Log::Debug("Screen: " + Num(screen.width()) + "  " + Num(screen.height()));
        return;
    }

    const float w = RectWidth();
    const float h = RectHeight();
    // A minimised window has no size to fit; the next real size starts a new pass.
    if (!(w > 0) || !(h > 0)) return;
    const float c = w / h;
    Log::Debug(FloatText(c) + " " + FloatText(aspect));

    const bool widthGrew = w > lastWidth;
    const bool heightGrew = h > lastHeight;
    PixelSize size;
    if (widthGrew || heightGrew) {
        if (widthGrew && !heightGrew) {
            Log::Debug("放大witdh");
            size = FitByWidth(w, aspect);
        } else if (heightGrew && !widthGrew) {
            Log::Debug("放大height");
            size = FitByHeight(h, aspect);
        } else {
            Log::Debug("同时放大witdh 和 height");
            // Unlike in full screen, the result covers the rectangle rather than fitting inside
            // it: 1600 × 800 has ratio 2, so the width is kept and the height becomes 900.
            size = c >= aspect ? FitByWidth(w, aspect) : FitByHeight(h, aspect);
        }
    } else if (w == lastWidth && h == lastHeight) {
        Log::Debug("分辨率未缩小或放大");
        size = {FitByWidth(w, aspect).width, FitByHeight(h, aspect).height};  // floor(w) × floor(h)
    } else if (w < lastWidth && h >= lastHeight) {
        Log::Debug("缩小width");
        size = FitByWidth(w, aspect);
    } else if (h < lastHeight && w >= lastWidth) {
        Log::Debug("缩小height");
        size = FitByHeight(h, aspect);
    } else {
        Log::Debug("同时缩小witdh 和 height");
        size = c >= aspect ? FitByWidth(w, aspect) : FitByHeight(h, aspect);
    }

    // One side over the limit is enough to replace the whole size, which keeps the aspect. On a
    // 1920 × 1080 display a window dragged to height 1200 asks for 2133 × 1200 and gets 1920 ×
    // 1080.
    if (size.width > display.width || size.height > display.height) {
        Log::Debug("windowed 高于屏幕最大分辨率");
        if (display.width > 0 && display.height > 0)
            size = W / H > aspect ? FitByHeight(H, aspect) : FitByWidth(W, aspect);
    } else if (size.width < minWidth || size.height < minHeight) {
        Log::Debug("windowed 低于屏幕最大分辨率");
        size = {minWidth, minHeight};
    } else {
        Log::Debug("windowed 分辨率正常");
    }

    // The baseline is the size requested, not the rectangle measured above. When the rectangle
    // reaches that size, the pass it starts finds both sides equal and requests the same size
    // again, so the fitting settles.
    lastWidth = static_cast<float>(size.width);
    lastHeight = static_cast<float>(size.height);
    screen.SetResolution(size.width, size.height, engine::FullScreenMode::Windowed);
    Log::Debug("Screen: " + Num(screen.width()) + "  " + Num(screen.height()));
}

}  // namespace veyra
