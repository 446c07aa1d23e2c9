#include <gtest/gtest.h>

#include <string>

#include "display/CameraAspectRatio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/script/camera/CameraManager.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Toggle.h"
#include "story/DemoEngineFixture.h"

namespace veyra::testing {
namespace {

// The demo's panels on today's phone and desktop shapes, with the display fitter the boot adds.
class ScreenShapeTest : public DemoEngineFixture {
protected:
    void SetUp() override {
        DemoEngineFixture::SetUp();
        world().CreateObject("Display").AddComponent<CameraAspectRatio>();
    }
    engine::Rect Picture() { return Service<engine::CameraManager>().UICamera()->pixelRect(); }
    static bool Inside(const engine::Rect& r, const engine::Rect& area) {
        const float e = 0.5f;
        return r.x >= area.x - e && r.y >= area.y - e && r.x + r.width <= area.x + area.width + e &&
               r.y + r.height <= area.y + area.height + e;
    }
};

// At 16:9, 20:9, 5:4, 4:3 and in portrait every button and toggle of every panel (shown or not)
// lies inside the 16:9 picture the stage is drawn in, and full-screen backdrops keep 16:9: nothing
// runs off the screen or over the bars, nothing is stretched.
TEST_F(ScreenShapeTest, EveryPanelStaysInsideTheStagesPictureAndBackdropsKeepTheirShape) {
    const std::pair<int, int> shapes[] = {{1920, 1080}, {2400, 1080}, {1280, 1024}, {1600, 1200}, {1080, 1920}};
    for (const auto& [w, h] : shapes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        world().screen().SetWindowSize(w, h);
        Step(2);
        const engine::Rect picture = Picture();
        EXPECT_NEAR(picture.width / picture.height, 16.0f / 9.0f, 0.01f);
        EXPECT_TRUE(Inside(picture, {0, 0, static_cast<float>(w), static_cast<float>(h)}));
        int widgets = 0;
        for (engine::ManagedPanel* panel : Service<engine::UIManager>().Panels()) {
            for (auto* button : panel->gameObject().GetComponentsInChildren<engine::Selectable>(true)) {
                const auto r = engine::ScreenRect(button->gameObject());
                ASSERT_TRUE(r) << button->gameObject().name();
                ++widgets;
                EXPECT_TRUE(Inside(*r, picture))
                    << panel->gameObject().name() << "/" << button->gameObject().name() << " at " << r->x << "," << r->y
                    << " " << r->width << "x" << r->height;
            }
        }
        EXPECT_GT(widgets, 50);
        // The title's backdrop covers the whole picture at its own shape.
        auto* title = Service<engine::UIManager>().Root()->Find("TitleMenu");
        if (!title) title = Service<engine::UIManager>().ModalRoot()->Find("TitleMenu");
        ASSERT_NE(title, nullptr);
        const engine::Rect backdrop = *engine::ScreenRect(*title);
        EXPECT_NEAR(backdrop.width / backdrop.height, 16.0f / 9.0f, 0.01f) << "not stretched";
    }
}

}  // namespace
}  // namespace veyra::testing
