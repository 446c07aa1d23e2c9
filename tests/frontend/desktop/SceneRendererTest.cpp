// What the window draws from widget state, checked by probing the captured frame at known places.
// The window is 640 × 360 and the test canvas has one unit per pixel, so a rectangle placed at
// (x, y) from the lower left shows at (x, 360 − y − h) from the top.

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

#include "frontend/desktop/DisplayFixture.h"
#include "frontend/desktop/SceneRenderer.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/script/printers/RevealableText.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "settings/CustomImage.h"

namespace veyra::desktop::testing {
namespace {

using engine::Color;
using engine::GameObject;

// Places an object at a fixed rectangle (lower-left origin) inside the canvas.
GameObject& Place(engine::World& world, GameObject& parent, const char* name, float x, float y, float w, float h) {
    // With both anchors on the parent's lower left corner the parent's size plays no part:
    // `sizeDelta` is the size itself and `anchoredPosition` the distance of the lower left corner
    // from the parent's. Coordinates of nested objects are therefore relative to their parent, not
    // to the window.
    GameObject& object = world.CreateObject(name, &parent);
    auto& rect = object.rectTransform();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {x, y};
    rect.sizeDelta = {w, h};
    return object;
}

// Apply is part of making the texture: pixels that are set but not applied are not shown, as the
// upload test further down checks.
std::shared_ptr<engine::Texture2D> Solid(int w, int h, engine::Color32 color) {
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    texture->SetPixels32(std::vector<engine::Color32>(static_cast<std::size_t>(w * h), color));
    texture->Apply();
    return texture;
}

// Each channel may be off by the tolerance on its own. The slack absorbs rounding in blending,
// where half of 255 may come out as 127 or 128, yet is far too small to confuse the colours used
// here.
bool Near(Rgb p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

class SceneRendererTest : public WindowFixture {};

TEST_F(SceneRendererTest, ColourBlocksSitAtTheirRectanglesAndCanvasGroupsFadeThem) {
    GameObject& canvas = MakeCanvas();
    Place(world(), canvas, "Red", 40, 200, 100, 100).AddComponent<engine::Image>().color = {1, 0, 0, 1};
    GameObject& faded = Place(world(), canvas, "Faded", 300, 200, 100, 100);
    // The opacity sits on the parent, while the white image under it is fully opaque. White at 0.5
    // over the black background gives 255 * 0.5, about 128, so the grey probed below shows that
    // the group's value reaches its child.
    faded.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    Place(world(), faded, "White", 0, 0, 100, 100).AddComponent<engine::Image>().color = Color::White();

    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), 640);
    // Red block: top-left corner at (40, 360 − 300) = (40, 60).
    EXPECT_TRUE(Near(PixelFromTop(*frame, 45, 65), 255, 0, 0));
    // The block covers x 40 to 140 and, from the top, y 60 to 160. This probe is five pixels
    // inside the lower right corner, the one before it five inside the upper left; together they
    // pin down position and size.
    EXPECT_TRUE(Near(PixelFromTop(*frame, 135, 155), 255, 0, 0));
    EXPECT_TRUE(Near(PixelFromTop(*frame, 35, 65), 0, 0, 0)) << "left of the block";
    EXPECT_TRUE(Near(PixelFromTop(*frame, 45, 165), 0, 0, 0)) << "below the block";
    EXPECT_TRUE(Near(PixelFromTop(*frame, 350, 110), 128, 128, 128)) << "white at half the group's opacity";
}

TEST_F(SceneRendererTest, AMaskClipsWhatIsBelowItToItsRectangle) {
    GameObject& canvas = MakeCanvas();
    // A 200 × 100 window at (100, 100) holding a red block twice its height (a list taller than it)
    // and, in a nested mask over its left half, a green one; a blue block beside the window is not
    // under the mask.
    GameObject& window = Place(world(), canvas, "Window", 100, 100, 200, 100);
    window.AddComponent<engine::RectMask>();
    // Relative to the window the block runs from -50 to 150, so from the top of the frame it
    // covers y 110 to 310 while the mask lets through only 160 to 260. The probe at 270 lies in
    // the part cut off.
    Place(world(), window, "Tall", 0, -50, 200, 200).AddComponent<engine::Image>().color = {1, 0, 0, 1};
    GameObject& left = Place(world(), window, "Left", 0, 0, 100, 100);
    left.AddComponent<engine::RectMask>();
    // Unclipped, this would cover x 150 to 450. The inner mask ends at x 200, so green remains
    // only from 150 to 200: the probe at 190 sees it, and the one at 230 sees the red block
    // behind.
    Place(world(), left, "Wide", 50, 25, 300, 50).AddComponent<engine::Image>().color = {0, 1, 0, 1};
    Place(world(), canvas, "Beside", 300, 0, 100, 300).AddComponent<engine::Image>().color = {0, 0, 1, 1};

    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    // Screen y from the top = 360 − y.
    EXPECT_TRUE(Near(PixelFromTop(*frame, 250, 180), 255, 0, 0)) << "inside the window";
    EXPECT_TRUE(Near(PixelFromTop(*frame, 250, 270), 0, 0, 0)) << "the tall block below the window is cut";
    EXPECT_TRUE(Near(PixelFromTop(*frame, 250, 90), 0, 0, 0)) << "and above it";
    EXPECT_TRUE(Near(PixelFromTop(*frame, 190, 210), 0, 255, 0)) << "inside both masks";
    EXPECT_TRUE(Near(PixelFromTop(*frame, 230, 210), 255, 0, 0)) << "the nested mask cuts the green block at its edge";
    EXPECT_TRUE(Near(PixelFromTop(*frame, 350, 210), 0, 0, 255)) << "what is not under the mask is drawn whole";
    EXPECT_TRUE(Near(PixelFromTop(*frame, 350, 100), 0, 0, 255));

    // Switching the mask off shows the whole block again, and the window draws the change.
    window.GetComponent<engine::RectMask>()->SetEnabled(false);
    const auto unmasked = DrawFrame();
    ASSERT_TRUE(unmasked);
    EXPECT_TRUE(Near(PixelFromTop(*unmasked, 250, 270), 255, 0, 0));
}

TEST_F(SceneRendererTest, ADissolveMaterialEatsThePictureAwayByItsValue) {
    GameObject& canvas = MakeCanvas();
    // A white picture over a blue floor: what dissolves shows the floor.
    Place(world(), canvas, "Floor", 0, 0, 640, 360).AddComponent<engine::Image>().color = {0, 0, 1, 1};
    auto& picture = Place(world(), canvas, "Picture", 100, 100, 160, 160).AddComponent<engine::Image>();
    picture.sprite = engine::Sprite::Create(Solid(80, 80, {255, 255, 255, 255}), {0, 0, 80, 80}, {0.5f, 0.5f}, 100, {});
    picture.material = std::make_shared<engine::Material>(std::string(engine::shaders::kDissolve));
    // A colour block dissolves too.
    auto& block = Place(world(), canvas, "Block", 400, 100, 160, 160).AddComponent<engine::Image>();
    block.color = {1, 0, 0, 1};
    // Both images share one material object, so the single SetFloat in the loop below moves the
    // picture and the block together.
    block.material = picture.material;

    // Which pixels of each square (from the top: x from 100 / 400, y from 100) still show it.
    const auto shown = [&](const engine::Texture2D& frame, int left, bool red) {
        std::vector<bool> out;
        // Steps of 3 from 4 pixels inside the edge give 51 rows of 51 probes, 2601 in all. The
        // margin keeps the square's own border out of the count.
        for (int y = 104; y < 256; y += 3)
            for (int x = left + 4; x < left + 156; x += 3) {
                const Rgb p = PixelFromTop(frame, x, y);
                out.push_back(red ? p.r > 128
                                  : p.g > 128);  // neither the floor nor the rim's blend keeps a channel high
            }
        return out;
    };
    const auto fraction = [](const std::vector<bool>& v) {
        return static_cast<double>(std::count(v.begin(), v.end(), true)) / static_cast<double>(v.size());
    };
    std::vector<bool> before;
    // The values must rise, because each round is compared with the one before it.
    for (const float value : {0.0f, 0.3f, 0.6f, 1.0f}) {
        picture.material->SetFloat(engine::shaders::kDissolveValue, value);
        const auto frame = DrawFrame();
        ASSERT_TRUE(frame);
        const auto now = shown(*frame, 100, false);
        SCOPED_TRACE(value);
        if (value == 0) {
            EXPECT_EQ(fraction(now), 1.0) << "0 shows the picture whole";
        }
        if (value == 1) {
            EXPECT_EQ(fraction(now), 0.0) << "1 has dissolved it completely";
        }
        if (value > 0 && value < 1) {
            // How much is gone follows the value only roughly, so the limits are wide: at 0.3
            // between 0.5 and 0.9 of the picture must remain, at 0.6 between 0.2 and 0.6. The two
            // ends, 0 and 1, were checked exactly above.
            EXPECT_NEAR(fraction(now), 1 - value, 0.2) << "about as much gone as the value says";
            EXPECT_NEAR(fraction(shown(*frame, 400, true)), 1 - value, 0.2) << "the colour block alike";
        }
        std::size_t returned = 0;
        // Counts the probes that were gone last time and show the picture now. On the first round
        // `before` is empty, so the loop does not run and the count is zero.
        for (std::size_t i = 0; i < before.size(); ++i) returned += !before[i] && now[i];
        EXPECT_EQ(returned, 0u) << "a pixel once gone stays gone as the value rises";
        before = now;
    }
}

TEST_F(SceneRendererTest, BigScaledPicturesKeepTheirColourAlphaAndChanges) {
    // Drawn from a copy scaled once: the copy must still take the image's colour and opacity, show
    // through where the picture is transparent, and follow a change of the picture.
    GameObject& canvas = MakeCanvas();
    Place(world(), canvas, "Floor", 0, 0, 640, 360).AddComponent<engine::Image>().color = {1, 0, 0, 1};
    auto texture = std::make_shared<engine::Texture2D>(64, 64);
    std::vector<engine::Color32> pixels(64 * 64, engine::Color32{255, 255, 255, 255});
    // The picture is stretched from 64 to 640 pixels across, so texture column 32 falls on screen
    // column 320. The probes at x 100 and x 500 sit well inside the opaque and the clear half.
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x) pixels[static_cast<std::size_t>(y * 64 + x)] = {0, 0, 0, 0};  // right half clear
    texture->SetPixels32(pixels);
    texture->Apply();
    auto& picture = Place(world(), canvas, "Picture", 0, 0, 640, 360).AddComponent<engine::Image>();
    picture.sprite = engine::Sprite::Create(texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 100, {});
    // White pixels take on this tint as it is. Half-opaque green over the red floor leaves 128 of
    // each; a copy that ignored the colour would give white, one that ignored the opacity pure
    // green.
    picture.color = {0, 1, 0, 0.5f};

    auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(PixelFromTop(*frame, 100, 180), 128, 128, 0, 16)) << "green at half opacity over red";
    EXPECT_TRUE(Near(PixelFromTop(*frame, 500, 180), 255, 0, 0)) << "the clear half shows the floor";

    picture.color = Color::White();
    // The same texture object gets new pixels that are opaque everywhere. The probe on the right,
    // which showed the floor before, must now be blue as well, so neither the old colours nor the
    // old transparency may linger in a scaled copy.
    std::fill(pixels.begin(), pixels.end(), engine::Color32{0, 0, 255, 255});
    texture->SetPixels32(pixels);
    texture->Apply();
    frame = DrawFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(PixelFromTop(*frame, 100, 180), 0, 0, 255)) << "the changed picture";
    EXPECT_TRUE(Near(PixelFromTop(*frame, 500, 180), 0, 0, 255));
}

TEST_F(SceneRendererTest, SlicedSpritesKeepTheirBordersAndRotatedOnesTurn) {
    // 30 × 30: a 10-pixel red frame around a blue middle.
    auto texture = std::make_shared<engine::Texture2D>(30, 30);
    std::vector<engine::Color32> pixels(900, engine::Color32{255, 0, 0, 255});
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) pixels[static_cast<std::size_t>(y * 30 + x)] = {0, 0, 255, 255};
    texture->SetPixels32(pixels);
    texture->Apply();
    auto sprite = engine::Sprite::Create(texture, {0, 0, 30, 30}, {0.5f, 0.5f}, 100, {10, 10, 10, 10});
    ASSERT_TRUE(sprite);

    GameObject& canvas = MakeCanvas();
    auto& image = Place(world(), canvas, "Panel", 20, 20, 300, 90).AddComponent<engine::Image>();
    image.sprite = sprite;
    image.type = engine::ImageType::Sliced;
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    // The panel spans x 20…320 and, from the top, y 250…340; its border stays 10 pixels thick.
    EXPECT_TRUE(Near(PixelFromTop(*frame, 170, 254), 255, 0, 0)) << "top edge";
    // This probe tells slicing from plain stretching. The panel is 90 high, so a stretched border
    // would be 10 / 30 * 90 = 30 pixels thick and still red 15 pixels below the top edge; a sliced
    // one has ended after 10.
    EXPECT_TRUE(Near(PixelFromTop(*frame, 170, 265), 0, 0, 255)) << "middle, just inside the border";
    EXPECT_TRUE(Near(PixelFromTop(*frame, 24, 295), 255, 0, 0)) << "left edge";
    // The same check across the width, where the stretch is stronger: at 300 wide a stretched
    // border would reach 100 pixels in, and this probe is only 15 pixels from the left edge.
    EXPECT_TRUE(Near(PixelFromTop(*frame, 35, 295), 0, 0, 255));
    EXPECT_TRUE(Near(PixelFromTop(*frame, 316, 336), 255, 0, 0)) << "corner";
}

struct RadialCase {
    const char* name;
    engine::FillMethod method;
    // Its meaning depends on the method. In the cases below 0 is the bottom for both radial fills
    // but the left for the horizontal one, while the top is 2 for the full circle and 1 for the
    // vertical fill.
    int origin;
    float amount;
    bool clockwise;
    std::vector<std::pair<int, int>> filled;  // probes from the top, inside the 200 × 200 image at (100, 80)
    std::vector<std::pair<int, int>> empty;
};
// Named in test output by its case, not by its bytes.
void PrintTo(const RadialCase& c, std::ostream* os) { *os << c.name; }

// The window fixture comes first and the parameter interface is added to it, so each case gets its
// own fixture object and starts from an empty canvas.
class RadialFillTest : public WindowFixture, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(RadialFillTest, FillsTheSweptPartOnly) {
    const RadialCase& c = GetParam();
    GameObject& canvas = MakeCanvas();
    auto& image = Place(world(), canvas, "Dial", 100, 80, 200, 200).AddComponent<engine::Image>();
    image.color = Color::White();
    image.type = engine::ImageType::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.SetFillAmount(c.amount);
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    // A quarter clockwise from the top covers x 200 to 300 and y 80 to 180, so (250, 130) is
    // white; turned the other way, its mirror image (150, 130) is. The full case probes five
    // pixels from two corners, because the sweep fills the whole square and not just a disc.
    for (const auto& [x, y] : c.filled)
        EXPECT_TRUE(Near(PixelFromTop(*frame, x, y), 255, 255, 255)) << c.name << " filled at " << x << "," << y;
    for (const auto& [x, y] : c.empty)
        EXPECT_TRUE(Near(PixelFromTop(*frame, x, y), 0, 0, 0)) << c.name << " empty at " << x << "," << y;
}

// The image covers x 100…300 and, from the top, y 80…280; its centre is (200, 180).
INSTANTIATE_TEST_SUITE_P(
    Fills, RadialFillTest,
    ::testing::Values(
        RadialCase{"quarter from the top, clockwise",
                   engine::FillMethod::Radial360,
                   2,
                   0.25f,
                   true,
                   {{250, 130}},
                   {{150, 130}, {150, 230}, {250, 230}}},
        RadialCase{"quarter from the top, anticlockwise",
                   engine::FillMethod::Radial360,
                   2,
                   0.25f,
                   false,
                   {{150, 130}},
                   {{250, 130}, {150, 230}, {250, 230}}},
        RadialCase{"three quarters from the bottom, clockwise",
                   engine::FillMethod::Radial360,
                   0,
                   0.75f,
                   true,
                   {{150, 230}, {150, 130}, {250, 130}},
                   {{250, 230}}},
        RadialCase{"full", engine::FillMethod::Radial360, 0, 1.0f, true, {{105, 85}, {295, 275}, {200, 180}}, {}},
        RadialCase{"half of a half-disc from the bottom",
                   engine::FillMethod::Radial180,
                   0,
                   0.5f,
                   true,
                   {{150, 200}},
                   {{250, 200}}},
        RadialCase{
            "horizontal from the left", engine::FillMethod::Horizontal, 0, 0.5f, true, {{150, 180}}, {{250, 180}}},
        RadialCase{"vertical from the top", engine::FillMethod::Vertical, 1, 0.5f, true, {{200, 100}}, {{200, 260}}}),
    [](const ::testing::TestParamInfo<RadialCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(SceneRendererTest, RawImagesUploadOnlyWhenTheirPixelsChange) {
    GameObject& canvas = MakeCanvas();
    auto texture = Solid(8, 8, {0, 255, 0, 255});
    Place(world(), canvas, "Movie", 0, 0, 640, 360).AddComponent<engine::RawImage>().texture = texture;
    auto frame = DrawFrame();
    EXPECT_TRUE(Near(PixelFromTop(*frame, 320, 180), 0, 255, 0));
    // The count is taken after the first draw, which had to upload the texture. The later checks
    // look only at the difference, so uploads made for other reasons before this point do not
    // matter.
    const std::size_t first = window().scene().uploads();
    frame = DrawFrame();
    EXPECT_EQ(window().scene().uploads(), first) << "an unchanged texture is not uploaded again";

    // The new colour is set without Apply and a frame is drawn in between. This separates the two
    // steps: setting must neither show nor upload, and the Apply that follows must cause exactly
    // one upload.
    texture->SetPixels32(std::vector<engine::Color32>(64, engine::Color32{0, 0, 255, 255}));
    frame = DrawFrame();
    EXPECT_TRUE(Near(PixelFromTop(*frame, 320, 180), 0, 255, 0)) << "pixels set but not applied are not shown yet";
    texture->Apply();
    frame = DrawFrame();
    EXPECT_TRUE(Near(PixelFromTop(*frame, 320, 180), 0, 0, 255));
    EXPECT_EQ(window().scene().uploads(), first + 1);
}

TEST_F(SceneRendererTest, TextIsDrawnInsideItsLabelWrappedAndColouredByTags) {
    GameObject& canvas = MakeCanvas();
    // At this size the sentence is too long for 300 pixels, which is what forces the second line
    // looked for below.
    auto& label = Place(world(), canvas, "Line", 20, 200, 300, 140).AddComponent<engine::Text>();
    label.text = "The rain had not stopped for three days, and the lantern was late.";
    label.fontSize = 24;
    label.color = Color::White();
    auto& red = Place(world(), canvas, "Tagged", 400, 20, 220, 60).AddComponent<engine::Text>();
    red.text = "<color=#ff0000>Red</color> text";
    red.fontSize = 32;
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    // The label spans x 20…320 and, from the top, y 20…160.
    EXPECT_GT(BrightPixels(*frame, 20, 20, 300, 30), 40) << "the first line";
    EXPECT_GT(BrightPixels(*frame, 20, 50, 300, 30), 40) << "wrapped onto a second line";
    // The strip starts two pixels past the label's right edge at 320. The threshold is lowered to
    // 60 here so that faint edge pixels of a letter sticking out would count too.
    EXPECT_EQ(BrightPixels(*frame, 322, 0, 70, 200, 60), 0) << "nothing past the wrap width";
    int reddish = 0;
    // The tagged label spans y 280 to 340 from the top. Only its first 70 pixels are searched for
    // red, and the check after the loop looks for bright text to the right of them.
    for (int y = 280; y < 340; ++y)
        for (int x = 400; x < 470; ++x) {
            const Rgb p = PixelFromTop(*frame, x, y);
            if (p.r > 150 && p.g < 60 && p.b < 60) ++reddish;
        }
    EXPECT_GT(reddish, 20) << "the tagged word is red";
    EXPECT_GT(BrightPixels(*frame, 470, 280, 150, 60), 20) << "the untagged rest keeps the label's white";
}

// The settings' dial (a CustomImage) builds its own pie of whole 45° wedges from the right edge
// anticlockwise; the window draws that pie, not its own smooth fill.
TEST_F(SceneRendererTest, AGraphicThatBuildsItsOwnMeshIsDrawnAsThatMesh) {
    GameObject& canvas = MakeCanvas();
    auto& dial = Place(world(), canvas, "Dial", 100, 80, 200, 200).AddComponent<CustomImage>();
    dial.color = Color::White();
    dial.type = engine::ImageType::Filled;
    dial.fillMethod = engine::FillMethod::Radial360;
    dial.SetFillAmount(0.3f);  // 2.4 eighths: two whole wedges, 0°…90°
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    // Centre (200, 180) from the top, radius 100; a probe 60 pixels out at each angle.
    const auto at = [&](float degrees) {
        const float a = degrees * std::numbers::pi_v<float> / 180;
        return PixelFromTop(*frame, 200 + static_cast<int>(60 * std::cos(a)), 180 - static_cast<int>(60 * std::sin(a)));
    };
    EXPECT_TRUE(Near(at(20), 255, 255, 255)) << "the first wedge";
    EXPECT_TRUE(Near(at(70), 255, 255, 255)) << "the second wedge";
    EXPECT_TRUE(Near(at(100), 0, 0, 0)) << "no part of the third: whole wedges only";
    // This probe and the next lie on either side of the bottom, which is at 270°. A smooth fill of
    // 0.3, or 108°, starting there would light one of them whichever way it turned.
    EXPECT_TRUE(Near(at(250), 0, 0, 0));
    EXPECT_TRUE(Near(at(300), 0, 0, 0)) << "not the engine's smooth fill from the bottom";
}

TEST(InlinePictureNameTest, NamesTheIndexOrTheNameAndNothingElse) {
    // The index and the name are both accepted, the name with or without quotes. A sprite tag with
    // neither, a tag of another kind and a name containing path separators give the empty string,
    // so a tag in a text cannot point to a file elsewhere.
    const std::pair<const char*, const char*> cases[] = {
        {"<sprite=0>", "0"},
        {"<sprite name=Erased>", "Erased"},
        {"<sprite name=\"mark_2\">", "mark_2"},
        {"<sprite>", ""},
        {"<color=red>", ""},
        {"<sprite name=../Title/bg0>", ""},
        {"<sprite=/etc/passwd>", ""},
    };
    for (const auto& [tag, name] : cases) EXPECT_EQ(InlinePictureName(tag), name) << tag;
}

// The demo's erased name is <sprite=0>: its picture (a scratched-out bar, light with dark strokes) is
// drawn in its em box; a sprite with no picture keeps the line's rhythm with a half-bright square.
TEST_F(SceneRendererTest, InlineSpritesDrawTheirPictureOrAQuietSquare) {
    GameObject& canvas = MakeCanvas();
    auto& erased = Place(world(), canvas, "Erased", 20, 150, 200, 150).AddComponent<engine::Text>();
    erased.text = "<sprite=0>";
    // The size makes the em box 100 pixels wide, which is the width of the area measured below;
    // large enough for the picture's strokes to be counted in hundreds of pixels.
    erased.fontSize = 100;
    erased.color = Color::White();
    auto& missing = Place(world(), canvas, "Missing", 300, 150, 200, 150).AddComponent<engine::Text>();
    missing.text = "<sprite name=NoSuchPicture>";
    missing.fontSize = 100;
    missing.color = Color::White();
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    // Each label's first line is 120 high from the top of its box (y 60 from the top of the frame).
    EXPECT_GT(BrightPixels(*frame, 20, 60, 100, 120, 200), 1500) << "the bar's light body";
    const int bright = BrightPixels(*frame, 20, 60, 100, 120, 200);
    const int midOrBetter = BrightPixels(*frame, 20, 60, 100, 120, 60);
    // The two counts differ only in their threshold, so the difference is the number of pixels
    // brighter than 60 but not than 200. A flat white square would have next to none.
    EXPECT_GT(midOrBetter - bright, 200) << "its dark strokes through it: a picture, not a flat square";
    EXPECT_EQ(BrightPixels(*frame, 300, 60, 100, 120, 200), 0) << "no picture: nothing bright";
    // Read together with the line before: over 3000 pixels pass a threshold of 100 and none pass
    // 200, which fits a square at about half of white and neither a blank nor a full one.
    EXPECT_GT(BrightPixels(*frame, 300, 60, 100, 120, 100), 3000) << "but the half-bright square";
}

TEST_F(SceneRendererTest, EffectsChangeTheWholeFrame) {
    GameObject& canvas = MakeCanvas();
    // The bar covers x 300 to 340 over the whole height and the rest stays black, so the effects
    // below can be judged by what appears on either side of it.
    Place(world(), canvas, "Bar", 300, 0, 40, 360).AddComponent<engine::Image>().color = Color::White();

    // Each override is built afresh with one effect set and the other fields at their defaults, so
    // an earlier step does not carry over into the next. The corners probed here would be black
    // without the flash.
    window().SetEffectOverride(EffectState{.flash = 1});
    auto frame = DrawFrame();
    EXPECT_TRUE(Near(PixelFromTop(*frame, 10, 10), 255, 255, 255)) << "a full flash turns the frame white";
    EXPECT_TRUE(Near(PixelFromTop(*frame, 630, 350), 255, 255, 255));

    // The red copy of the bar moves to about x 287 to 327 and the blue one to about 313 to 353,
    // while green stays at 300 to 340. Hence 292 sees red alone, 348 blue alone, and 320 all
    // three.
    window().SetEffectOverride(EffectState{.redOffset = 0.02f, .blueOffset = -0.02f});  // 12.8 pixels at 640
    frame = DrawFrame();
    const Rgb left = PixelFromTop(*frame, 292, 180);
    const Rgb right = PixelFromTop(*frame, 348, 180);
    EXPECT_TRUE(left.r > 200 && left.b < 40) << "red moves left of the bar";
    EXPECT_TRUE(right.b > 200 && right.r < 40) << "blue moves right of it";
    EXPECT_TRUE(Near(PixelFromTop(*frame, 320, 180), 255, 255, 255)) << "where all three overlap it stays white";

    window().SetEffectOverride(EffectState{.bloom = 4});
    frame = DrawFrame();
    // Eight pixels left of the bar, where the plain scene is black. The second probe, at x 40, is
    // 260 pixels away and guards against a glow that simply lifts the whole frame.
    const Rgb glow = PixelFromTop(*frame, 292, 180);
    EXPECT_GT(glow.r, 20) << "bloom lights the dark next to the bright bar";
    EXPECT_TRUE(Near(PixelFromTop(*frame, 40, 180), 0, 0, 0)) << "far from it stays dark";

    window().SetEffectOverride(EffectState{.exposure = 0.5f});
    frame = DrawFrame();
    EXPECT_TRUE(Near(PixelFromTop(*frame, 320, 180), 128, 128, 128)) << "under-exposure darkens";
}

TEST_F(SceneRendererTest, AnUnchangedFrameIsNotDrawnAgain) {
    GameObject& canvas = MakeCanvas();
    auto& image = Place(world(), canvas, "Block", 0, 0, 50, 50).AddComponent<engine::Image>();
    // The first step draws the new canvas. The counter is read only after it, so that the ten idle
    // steps have a settled frame to compare with.
    Step();
    const std::uint64_t drawn = window().framesDrawn();
    Step(10);
    EXPECT_EQ(window().framesDrawn(), drawn) << "ten idle frames draw nothing";
    image.color = {0, 1, 0, 1};
    Step();
    // Exactly one more: the changed colour must be noticed without any call to announce it, and
    // must not cause more than a single redraw.
    EXPECT_EQ(window().framesDrawn(), drawn + 1);
}

TEST_F(SceneRendererTest, ARevealingLineKeepsOnlyThePartItShows) {
    GameObject& canvas = MakeCanvas();
    GameObject& label = Place(world(), canvas, "Line", 20, 150, 600, 60);
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 32;
    auto& reveal = label.AddComponent<engine::RevealableText>();
    reveal.SetText("The rain had not stopped for three days, and nobody expected it to.");
    const int characters = reveal.CharacterCount();
    // Guards the loop below: with only a few characters, a cache that kept a copy of each partly
    // revealed line could stay small enough to go unnoticed.
    ASSERT_GT(characters, 40);
    for (int shown = 1; shown <= characters; ++shown) {
        // Progress is a fraction of the whole line, so each round adds one character. In the last
        // round the two numbers are equal and the result is exactly 1, the finished line.
        reveal.SetRevealProgress(static_cast<float>(shown) / static_cast<float>(characters));
        ASSERT_TRUE(DrawFrame());
        // The limit is checked after each frame and not just at the end, because a cache that grew
        // during the reveal and was emptied afterwards would pass a single check.
        EXPECT_LE(window().scene().cachedRuns(), 2u) << "after " << shown << " characters";
    }
    const std::size_t whole = window().scene().cachedRunBytes();
    // Draws the finished line once more with nothing changed. The cached size must stay the same,
    // so tidying up old pieces may not throw out the one still on screen.
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(window().scene().cachedRunBytes(), whole) << "the finished line stays cached";
    int lit = 0;
    // The label's own rectangle: x 20 to 620 and, from the top, y 360 - 210 = 150 to 210. The size
    // in the cache says nothing about what was painted, so the pixels are counted as well.
    for (int x = 20; x < 620; ++x)
        for (int y = 150; y < 210; ++y) lit += PixelFromTop(*frame, x, y).r > 128 ? 1 : 0;
    EXPECT_GT(lit, 200) << "the finished line is drawn";
}

}  // namespace
}  // namespace veyra::desktop::testing
