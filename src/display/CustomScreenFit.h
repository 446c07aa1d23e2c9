#pragma once
// A simpler fitter for a plain window: starts the game at 1920 × 1080 full screen and, every frame
// in windowed mode, turns a resize that changed one side into a 16:9 window (the other side follows,
// rounded half to even). A zero-sized (minimised) window is left alone.

#include "platform/core/Component.h"

namespace veyra {

class CustomScreenFit : public engine::Component {
public:
    int screenWidth = 0;
    int screenHeight = 0;

protected:
    void Awake() override;
    void Update() override;

private:
    void FitHeightToWidth(int width);
    void FitWidthToHeight(int height);
    void Remember();
};

}  // namespace veyra
