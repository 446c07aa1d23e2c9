/*
 * Checks that a point in a UI rectangle converts to the right world position under both an overlay
 * canvas and a camera canvas. One camera serves both passes, and each pass builds its own canvas
 * with an offset box. The camera result is projected back to pixels before it is compared.
 */
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiWorldSpace.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

class UiWorldSpaceTest : public testing::WorldFixture {};

// A point carried to the world and projected back through the canvas's camera lands on the pixel
// the UI drew it at, for overlay and camera canvases alike.
TEST_F(UiWorldSpaceTest, AUiPointProjectsBackToItsScreenPixel) {
    auto& cameraObject = world().CreateObject("Camera");
    // Off the origin on every axis, so a conversion that ignored the camera's position would miss
    // the expected pixel.
    cameraObject.transform().localPosition = Vec3{3, -2, -10};
    auto& camera = cameraObject.AddComponent<Camera>();
    for (const bool cameraCanvas : {false, true}) {
        auto& root = world().CreateObject(cameraCanvas ? "CameraUI" : "OverlayUI");
        auto& canvas = root.AddComponent<Canvas>();
        if (cameraCanvas) {
            canvas.renderMode = RenderMode::ScreenSpaceCamera;
            canvas.worldCamera = &camera;
        }
        auto& box = world().CreateObject("Box", &root);
        box.rectTransform().anchoredPosition = Vec2{100, 50};
        box.rectTransform().sizeDelta = Vec2{20, 20};
        const auto world = LocalPointToWorldPoint(box, Vec2{0, 0});
        ASSERT_TRUE(world);
        const Vec3 screen = camera.WorldToScreenPoint(*world);
        // The box sits 100 right and 50 up from the canvas centre, and its local origin is the
        // point converted.
        const Vec2 expected{static_cast<float>(this->world().screen().width()) / 2 + 100,
                            static_cast<float>(this->world().screen().height()) / 2 + 50};
        if (cameraCanvas) {
            EXPECT_NEAR(screen.x, expected.x, 1e-3);
            EXPECT_NEAR(screen.y, expected.y, 1e-3);
        } else {
            // For an overlay canvas world units are screen pixels, so the world point is compared
            // directly, without the camera.
            EXPECT_NEAR(world->x, expected.x, 1e-3);
            EXPECT_NEAR(world->y, expected.y, 1e-3);
        }
    }
    // The camera object is not under a canvas, so there is no point to return.
    EXPECT_FALSE(LocalPointToWorldPoint(cameraObject, Vec2{0, 0}));
}

}  // namespace
}  // namespace engine
