/*
 * Checks how anchors, size, pivot and scale become a rectangle on screen, and how screen points
 * turn back into an object's own units. A table of placements goes through ScreenRect first; the
 * fixture tests then change the canvas's reference resolution, or hand it a camera, before they
 * measure. The last test uses no canvas and checks the camera's own mapping between world and
 * screen. Screen coordinates grow right and up from the lower left corner, and conversions that
 * can fail return an empty optional.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "UiFixture.h"
#include "platform/core/Screen.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine::testing {
namespace {

// Compares to a thousandth of a pixel, since anchors and scales go through float arithmetic. The
// four checks are separate and not fatal, so one wrong edge doesn't hide the others.
void ExpectRectNear(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A Placement lists anchor minimum, anchor maximum, position, size and pivot, in that order. Size
// is added to the span between the anchors, so a negative one on a stretched axis is a margin.
struct PlacementCase {
    const char* name;
    std::optional<Placement> parent;  // under the canvas; the child goes under it when present
    // Has no effect when `parent` is empty.
    float parentScale;
    Placement child;
    float childScale;
    Rect expected;  // child's screen rectangle on a 1920 × 1080 canvas
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class ScreenRectTable : public UiFixture, public ::testing::WithParamInterface<PlacementCase> {};

// Builds the optional parent, then the child, and compares only the child's rectangle. Without a
// parent the null pointer goes to MakeRect, which the table's numbers take to mean directly under
// the canvas.
TEST_P(ScreenRectTable, PlacesChildOnScreen) {
    const PlacementCase& c = GetParam();
    GameObject* parent = nullptr;
    if (c.parent) {
        parent = &MakeRect("Parent", *c.parent);
        parent->transform().localScale = {c.parentScale, c.parentScale, 1};
    }
    GameObject& child = MakeRect("Child", c.child, parent);
    child.transform().localScale = {c.childScale, c.childScale, 1};

    const auto rect = ScreenRect(child);
    // Has to be fatal: the next line dereferences the optional.
    ASSERT_TRUE(rect.has_value());
    ExpectRectNear(*rect, c.expected);
}

const Placement kParentBox{{0, 0}, {0, 0}, {100, 100}, {400, 200}, {0, 0}};  // (100, 100, 400, 200)

// An empty Placement is a centred 100 × 100 box, hence (910, 490). Stretching with size (-40, -20)
// leaves 1880 × 1060, and the centred pivot splits the margin into 20 and 10 a side. In
// NestedPartialStretch the anchors 0.25 and 0.75 of a 400 wide parent at x 100 give 200 to 400. In
// ChildPivotInsideScaledParent the parent shrinks about its centre to 50 × 50 with its upper right
// corner at (985, 565); the child's pivot sits there and its 40 units become 20 pixels, so it
// starts at (965, 545).
INSTANTIATE_TEST_SUITE_P(
    Placements, ScreenRectTable,
    ::testing::Values(
        PlacementCase{"Centred", std::nullopt, 1, {}, 1, {910, 490, 100, 100}},
        PlacementCase{
            "FullStretch", std::nullopt, 1, {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}, 1, {0, 0, 1920, 1080}},
        PlacementCase{"StretchWithMargins",
                      std::nullopt,
                      1,
                      {{0, 0}, {1, 1}, {0, 0}, {-40, -20}, {0.5f, 0.5f}},
                      1,
                      {20, 10, 1880, 1060}},
        PlacementCase{
            "LowerLeftPivot", std::nullopt, 1, {{0, 0}, {0, 0}, {30, 40}, {200, 100}, {0, 0}}, 1, {30, 40, 200, 100}},
        PlacementCase{
            "TopRightCorner", std::nullopt, 1, {{1, 1}, {1, 1}, {-10, -10}, {50, 60}, {1, 1}}, 1, {1860, 1010, 50, 60}},
        PlacementCase{"HorizontalStretchBottomPivot",
                      std::nullopt,
                      1,
                      {{0, 0.5f}, {1, 0.5f}, {0, 100}, {0, 80}, {0.5f, 0}},
                      1,
                      {0, 640, 1920, 80}},
        PlacementCase{"NestedCentredOffset",
                      kParentBox,
                      1,
                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {100, 50}, {0.5f, 0.5f}},
                      1,
                      {260, 175, 100, 50}},
        PlacementCase{"NestedPartialStretch",
                      kParentBox,
                      1,
                      {{0.25f, 0}, {0.75f, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}},
                      1,
                      {200, 100, 200, 200}},
        PlacementCase{"ScaledAboutPivot", std::nullopt, 1, {}, 2, {860, 440, 200, 200}},
        PlacementCase{
            "ChildOfScaledParent", Placement{}, 2, {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0}}, 1, {860, 440, 20, 20}},
        PlacementCase{"ChildPivotInsideScaledParent",
                      Placement{},
                      0.5f,
                      {{1, 1}, {1, 1}, {0, 0}, {40, 40}, {1, 1}},
                      1,
                      {965, 545, 20, 20}}),
    [](const ::testing::TestParamInfo<PlacementCase>& p) { return std::string(p.param.name); });

using UiGeometry = UiFixture;

// An object made straight in the world has no canvas to give it a scale or a place. The
// conversions then return empty and the containment test answers false, rather than falling back
// to some default rectangle.
TEST_F(UiGeometry, ObjectOutsideAnyCanvasHasNoScreenRect) {
    GameObject& loose = world().CreateObject("Loose");
    EXPECT_FALSE(ScreenRect(loose).has_value());
    EXPECT_FALSE(ScreenPointToLocalPointInRectangle(loose, {0, 0}).has_value());
    EXPECT_FALSE(RectangleContainsScreenPoint(loose, {0, 0}));
}

TEST_F(UiGeometry, ReferenceResolutionScalesTheLayout) {
    // Both axes give 0.5 (1920 / 3840 and 1080 / 2160), so the result doesn't depend on
    // matchWidthOrHeight.
    canvas->referenceResolution = {3840, 2160};
    GameObject& full = MakeRect("Full", {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
    GameObject& box = MakeRect("Box", {{0, 0}, {0, 0}, {768, 432}, {200, 100}, {0, 0}});

    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    // LocalRect is in canvas units, so a full stretch measures the reference resolution and not
    // the window. ScreenRect below is in pixels: 768 × 0.5 = 384.
    EXPECT_FLOAT_EQ(LocalRect(full).width, 3840);
    EXPECT_FLOAT_EQ(LocalRect(full).height, 2160);
    ExpectRectNear(*ScreenRect(box), {384, 216, 100, 50});
}

TEST_F(UiGeometry, MatchWidthOrHeightBlendsInLogSpace) {
    // The width ratio is 1440 / 1920 = 0.75 and the height ratio 1080 / 1080 = 1.
    world().screen().SetWindowSize(1440, 1080);  // 4:3 against a 16:9 reference
    canvas->referenceResolution = {1920, 1080};
    canvas->matchWidthOrHeight = 0;
    EXPECT_NEAR(canvas->scaleFactor(), 0.75f, 1e-5f);
    canvas->matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-5f);
    canvas->matchWidthOrHeight = 0.5f;
    // Halfway between the logarithms of 0.75 and 1 is the logarithm of √0.75, about 0.866. A plain
    // average would be 0.875, which the tolerance rejects.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(0.75f), 1e-5f);
}

// The viewport is given in fractions of the screen: 0.25 × 1920 = 480 and 0.5 × 1920 = 960. A
// fully stretched child must fill that area and not the whole window.
TEST_F(UiGeometry, CameraCanvasCoversTheCameraViewport) {
    Camera& camera = world().CreateObject("Camera").AddComponent<Camera>();
    camera.rect = {0.25f, 0, 0.5f, 1};
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    GameObject& full = MakeRect("Full", {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});

    ExpectRectNear(canvas->pixelRect(), {480, 0, 960, 1080});
    ExpectRectNear(*ScreenRect(full), {480, 0, 960, 1080});
}

TEST_F(UiGeometry, ScreenPointToLocalPointIsMeasuredFromThePivotInOwnUnits) {
    // 200 × 100 units, centred pivot, drawn at twice its size: screen (760, 440)–(1160, 640).
    GameObject& box = MakeRect("Box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}});
    box.transform().localScale = {2, 2, 1};

    const auto centre = ScreenPointToLocalPointInRectangle(box, {960, 540});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 0, 1e-4f);
    EXPECT_NEAR(centre->y, 0, 1e-4f);
    // 200 pixels right and 100 up of the pivot, divided by the scale of 2, give (100, 50), half
    // the box's unscaled size.
    const auto corner = ScreenPointToLocalPointInRectangle(box, {1160, 640});
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->x, 100, 1e-4f);
    EXPECT_NEAR(corner->y, 50, 1e-4f);
    // Outside the rectangle still converts: callers clip.
    const auto outside = ScreenPointToLocalPointInRectangle(box, {560, 540});
    ASSERT_TRUE(outside);
    EXPECT_NEAR(outside->x, -200, 1e-4f);

    // The inverse of the corner conversion above, so the two functions must agree on pivot and
    // scale.
    const auto back = LocalPointToScreenPoint(box, {100, 50});
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, 1160, 1e-3f);
    EXPECT_NEAR(back->y, 640, 1e-3f);

    // One pixel inside the lower left corner, then one pixel past the right edge at 1160.
    EXPECT_TRUE(RectangleContainsScreenPoint(box, {761, 441}));
    EXPECT_FALSE(RectangleContainsScreenPoint(box, {1161, 540}));
}

TEST_F(UiGeometry, ScreenPointsReachARectangleThroughItsCanvasCamera) {
    // A letterboxed camera (the right half of the screen) with a 1920 × 1080 layout squeezed into
    // 960 × 1080 pixels: the scale factor is 0.5 on width, so a unit is half a pixel.
    Camera& camera = world().CreateObject("Camera").AddComponent<Camera>();
    camera.rect = {0.5f, 0, 0.5f, 1};
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->referenceResolution = {1920, 1080};
    canvas->matchWidthOrHeight = 0;
    GameObject& mask = MakeRect("Mask", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, {0.5f, 0.5f}});

    // The viewport covers x 960 to 1920, so its centre, and the mask's pivot, is at 1440.
    const auto centre = ScreenPointToLocalPointInRectangle(mask, {1440, 540}, &camera);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 0, 1e-3f);
    EXPECT_NEAR(centre->y, 0, 1e-3f);
    // 100 pixels right of the centre is 200 units.
    const auto right = ScreenPointToLocalPointInRectangle(mask, {1540, 590}, &camera);
    ASSERT_TRUE(right);
    EXPECT_NEAR(right->x, 200, 1e-3f);
    EXPECT_NEAR(right->y, 100, 1e-3f);
}

TEST_F(UiGeometry, ObjectScaledToNothingCannotConvertPoints) {
    GameObject& box = MakeRect("Box", {});
    // One flattened axis is enough: many local points share each screen point, so there is no
    // inverse to apply, even though y is intact.
    box.transform().localScale = {0, 1, 1};
    EXPECT_FALSE(ScreenPointToLocalPointInRectangle(box, {960, 540}).has_value());
}

// Needs no UiFixture, only a World whose screen has the default 1920 × 1080 size that the expected
// numbers assume.
TEST(CameraProjection, WorldToScreenMapsTheOrthographicViewOntoThePixelRect) {
    World world;
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.orthographicSize = 5;  // 10 units high, 10 × 16/9 wide on 1920 × 1080
    camera.transform().localPosition = {2, 1, -10};

    const Vec3 centre = camera.WorldToScreenPoint({2, 1, 0});
    EXPECT_NEAR(centre.x, 960, 1e-3f);
    EXPECT_NEAR(centre.y, 540, 1e-3f);
    // z is the distance in front of the camera, from -10 to 0, not a screen coordinate.
    EXPECT_NEAR(centre.z, 10, 1e-5f);
    const Vec3 top = camera.WorldToScreenPoint({2, 6, 0});
    EXPECT_NEAR(top.y, 1080, 1e-3f);

    camera.rect = {0.5f, 0, 0.5f, 1};  // right half: 960 × 1080, aspect 8:9
    EXPECT_EQ(camera.pixelRect(), (Rect{960, 0, 960, 1080}));
    // Half the view's width is 5 × 960 / 1080, about 4.44 units, so this point lies on the right
    // edge of the viewport.
    const Vec3 right = camera.WorldToScreenPoint({2 + 5 * 960.0f / 1080.0f, 1, 0});
    EXPECT_NEAR(right.x, 1920, 1e-2f);
    // The depth from the first call is passed back in z. Only x and y are compared.
    const Vec3 roundTrip = camera.ScreenToWorldPoint(camera.WorldToScreenPoint({3.5f, -2, 0}));
    EXPECT_NEAR(roundTrip.x, 3.5f, 1e-4f);
    EXPECT_NEAR(roundTrip.y, -2, 1e-4f);

    // Unclamped, it would run from x -960 to 2880.
    camera.rect = {-0.5f, 0, 2, 1};  // a viewport outside the screen is clamped to it
    EXPECT_EQ(camera.pixelRect(), (Rect{0, 0, 1920, 1080}));
}

}  // namespace
}  // namespace engine::testing
