#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Screen.h"
#include "platform/media/HeadlessFrameCapture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

// A full-screen grey block under screen-effect images, composed at 8 × 4.
class HeadlessFrameCaptureTest : public testing::WorldFixture {
protected:
    HeadlessFrameCaptureTest() {
        world().screen().SetResolution(8, 4, false);
        ui_ = &world().CreateObject("UI");
        ui_->AddComponent<Canvas>();
        Cover("Backdrop").color = {0.5f, 0.5f, 0.5f, 1};
    }
    Image& Cover(const char* name) {
        GameObject& object = world().CreateObject(name, ui_);
        object.rectTransform().anchorMin = {0, 0};
        object.rectTransform().anchorMax = {1, 1};
        object.rectTransform().sizeDelta = {0, 0};
        return object.AddComponent<Image>();
    }
    // The red channel of the frame's middle pixel, 0–255.
    int Centre() {
        auto frame = HeadlessFrameCapture().CaptureFrame(world());
        EXPECT_TRUE(frame.ok());
        return frame.ok() ? static_cast<int>(std::lround((*frame)->GetPixel(4, 2).r * 255)) : -1;
    }
    GameObject* ui_ = nullptr;
};

// The story's flash fades a white image out to alpha 0; the RGB shift is a white image whose
// material is a pass over the whole frame. Neither may turn the picture white.
TEST_F(HeadlessFrameCaptureTest, EffectImagesShowOnlyAsTheirOpacityAndFramePassesNotAtAll) {
    Image& flash = Cover("Flash");
    flash.color = {1, 1, 1, 0};
    EXPECT_EQ(Centre(), 128) << "a flash at alpha 0 leaves the frame as it was";
    flash.color.a = 0.5f;
    EXPECT_NEAR(Centre(), 191, 1) << "half way, half white";
    flash.color.a = 0;

    Image& shift = Cover("RGBShift");
    shift.material = std::make_shared<Material>("Veyra/RGBShift");
    EXPECT_EQ(Centre(), 128) << "an RGB shift pass is not a white picture";

    shift.gameObject().SetActive(false);
    Image& dissolving = Cover("Dissolve");
    dissolving.color = {0, 0, 0, 1};
    dissolving.material = std::make_shared<Material>(std::string(shaders::kDissolve));
    EXPECT_EQ(Centre(), 0) << "a dissolve not yet begun is drawn";
    dissolving.material->SetFloat(std::string(shaders::kDissolveValue), 1);
    EXPECT_EQ(Centre(), 128) << "one eaten away completely is gone";
}

}  // namespace
}  // namespace engine
