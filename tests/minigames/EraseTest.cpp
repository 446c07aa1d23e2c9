/*
 * Plays the scratch-off game through its script command and compares the panel's own counters with
 * the pixels of the texture being scratched. Start() issues the command and runs one frame, after
 * which the panel works on a fresh copy of the mask. Touch(), MoveTo() and Lift() each queue
 * pointer input and then run a frame, so each call can be checked at once. A game ends by reaching
 * the threshold, by being switched off, or at the start when the mask cannot be scratched; a
 * reveal is what sets the variables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MiniGameFixture.h"
#include "minigames/EraseUI.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RenderTexture.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"

namespace veyra {
namespace {

using engine::Color32;
using engine::GameObject;
using engine::Vec2;

constexpr int kW = 100;
constexpr int kH = 50;

// A 100 × 50 mask, fully covered unless told otherwise.
std::shared_ptr<engine::Texture2D> Mask(std::uint8_t alpha = 255) {
    auto texture = std::make_shared<engine::Texture2D>(kW, kH);
    texture->name = "mask";
    for (auto& p : texture->MutablePixels()) p = Color32{200, 200, 200, alpha};
    return texture;
}

// The scratch-off panel over a 1920 × 1080 canvas with one unit per pixel: the mask sits at the
// centre, so texture pixel (x, y) is under screen point (910 + x, 515 + y). Brush: 10 pixels.
class EraseTest : public testing::MiniGameFixture {
protected:
    // The flag is passed on to the base fixture so that a derived fixture can build the same panel
    // without the variable being declared.
    explicit EraseTest(bool eraseNameDeclared = true) : MiniGameFixture(eraseNameDeclared) {
        GameObject& object = world().CreateObject("Erase", &UiRoot());
        object.rectTransform().anchorMin = {0, 0};
        object.rectTransform().anchorMax = {1, 1};
        object.rectTransform().sizeDelta = {0, 0};
        {
            const engine::World::ActivationGuard guard(world());
            panel = &object.AddComponent<EraseUI>();
            // Without a fade, showing and hiding are complete by the time a test checks Visible().
            panel->fadeTime = 0.0f;
            GameObject& frame = world().CreateObject("Frame", &object);
            // The frame starts switched off, so the first test can tell that starting the game
            // switches it on.
            frame.SetActive(false);
            panel->imageFrame = frame;
            panel->maskImage = world().CreateObject("Mask", &frame).AddComponent<engine::Image>();
            // The size is a diameter: 10 clears a disc of radius 5, which is the radius the tests
            // hand to DiscInside().
            panel->SetBrushSize(10);
        }
        Ui().AddUI(*panel);
        SetMask(Mask());
    }

    // Takes the base texture type so that a test can also pass one that cannot be scratched. The
    // new mask counts from the next Start(); `source` keeps the original at hand for checking that
    // it stays unchanged.
    void SetMask(std::shared_ptr<engine::Texture> texture) {
        source = texture;
        panel->maskSprite = engine::Sprite::Create(
            texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())});
    }

    engine::Task<> Start() {
        auto task = StartCommand("@startErase");
        Step();
        return task;
    }

    static Vec2 Screen(float x, float y) { return {910 + x, 515 + y}; }
    void Touch(float x, float y) {
        PointerAt(Screen(x, y));
        PointerDown();
        Step();
    }
    void MoveTo(float x, float y) {
        PointerAt(Screen(x, y));
        Step();
    }
    // Needed before another Touch() that should count as a new press; without it the stamps would
    // be joined by a track.
    void Lift() {
        PointerUp();
        Step();
    }

    [[nodiscard]] bool Cleared(int x, int y) const { return panel->scratchableTexture->GetPixel(x, y).a == 0; }
    // Counts from the texture itself, independently of scratchedPixels, so the two can be checked
    // against each other. Pixels that were fully transparent from the start would be counted too.
    [[nodiscard]] int ClearedCount() const {
        int n = 0;
        for (const auto& p : panel->scratchableTexture->Pixels32()) n += p.a == 0;
        return n;
    }

    EraseUI* panel = nullptr;
    std::shared_ptr<engine::Texture> source;
};

// Pixels strictly inside a circle of radius r around (cx, cy), clipped to the mask.
int DiscInside(int cx, int cy, double r) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) ++n;
    return n;
}

TEST_F(EraseTest, ATapClearsOneDiscAndHoldingStillClearsNothingNew) {
    auto game = Start();
    EXPECT_TRUE(panel->Visible());
    EXPECT_TRUE(panel->imageFrame->activeSelf());
    EXPECT_EQ(panel->totalNonTransparentPixels, kW * kH);
    Touch(50, 25);
    EXPECT_EQ(panel->scratchedPixels, DiscInside(50, 25, 5));
    EXPECT_EQ(ClearedCount(), panel->scratchedPixels);
    EXPECT_TRUE(Cleared(50, 25));
    EXPECT_TRUE(Cleared(46, 25));
    EXPECT_FALSE(Cleared(45, 25));  // distance 5 is not inside
    // Taken after the tap's own upload, so any rise in the next frames would come from holding
    // still.
    const auto uploads = panel->scratchableTexture->updateCount();
    Step(3);  // still held, same place
    EXPECT_EQ(ClearedCount(), DiscInside(50, 25, 5));
    EXPECT_EQ(panel->scratchableTexture->updateCount(), uploads);  // nothing changed, nothing to upload
    EXPECT_FALSE(game.IsCompleted());
    // The source picture is never touched.
    EXPECT_EQ(std::static_pointer_cast<engine::Texture2D>(source)->GetPixel(50, 25).a, 1.0f);
}

TEST_F(EraseTest, StampsAtTheEdgeClearOnlyWhatIsInsideAndStampsOutsideNothing) {
    const struct {
        float x, y;
        int cleared;
    } cases[] = {{0, 0, DiscInside(0, 0, 5)}, {99, 49, DiscInside(99, 49, 5)}, {-20, 25, 0}, {50, 70, 0}};
    for (const auto& c : cases) {
        // Each case begins a new game while the previous one is unfinished, so the counters have
        // to start from zero again.
        auto game = Start();  // a fresh copy each game
        Touch(c.x, c.y);
        EXPECT_EQ(panel->scratchedPixels, c.cleared) << c.x << "," << c.y;
        EXPECT_EQ(ClearedCount(), c.cleared) << c.x << "," << c.y;
        Lift();
    }
}

TEST_F(EraseTest, AFastSwipeLeavesAContinuousTrackButALiftedFingerDoesNotConnect) {
    auto game = Start();
    Touch(5, 10);
    MoveTo(95, 10);  // one frame, 90 pixels: samples half a brush apart
    // The end discs reach from 1 to 9 and from 91 to 99. Samples 5 pixels apart with radius 5
    // overlap, which closes the stretch between them.
    for (int x = 1; x < 99; ++x) EXPECT_TRUE(Cleared(x, 10)) << x;
    Lift();
    Touch(5, 40);
    Lift();
    Touch(95, 40);
    // The two taps clear nothing between 10 and 90 on this row, so a cleared pixel here would mean
    // that the second press was joined to the first.
    for (int x = 15; x < 85; ++x) EXPECT_FALSE(Cleared(x, 40)) << x;
}

TEST_F(EraseTest, OnlyPixelsCoveredAtTheStartCount) {
    auto mask = Mask();
    auto pixels = mask->MutablePixels();
    for (int x = 0; x < kW; ++x) {
        pixels[static_cast<std::size_t>(10 * kW + x)].a = 25;  // 25/255 is below 0.1: not covered
        pixels[static_cast<std::size_t>(11 * kW + x)].a = 26;  // just above: covered
    }
    SetMask(mask);
    auto game = Start();
    // 25/255 is about 0.098 and 26/255 about 0.102, so only the row of 100 pixels at 25 drops out:
    // 5000 - 100 = 4900.
    EXPECT_EQ(panel->totalNonTransparentPixels, kW * kH - kW);
    Touch(50, 10);
    // The uncovered row runs through the middle of the disc, where it is 9 pixels wide (46 to 54),
    // so 69 - 9 = 60 pixels count.
    EXPECT_EQ(panel->scratchedPixels, DiscInside(50, 10, 5) - 9);  // the row at 25 stays as it was
    EXPECT_EQ(panel->scratchableTexture->GetPixel(50, 10).a, 25.0f / 255.0f);
}

TEST_F(EraseTest, TheStampThatReachesTheThresholdRevealsTheSign) {
    panel->revealThreshold = 0.8f;
    auto game = Start();
    Touch(0, 5);
    // Sweeps right along a row, then back on a slant to the next row 5 pixels up. With a radius of
    // 5 the passes overlap, so the share climbs past 0.8 before the mask runs out.
    for (int row = 5; row < kH && !game.IsCompleted(); row += 5) {
        for (const float x : {99.0f, 0.0f}) {
            MoveTo(x, static_cast<float>(x == 0 ? row + 5 : row));
            // `start` goes false with the stamp that reveals the sign. Leaving here keeps the
            // check below to stamps that were still short of the threshold.
            if (!panel->start) break;
            EXPECT_LT(panel->revealedShare(), 0.8f);
        }
    }
    // Gives the command a frame to notice that the game is over and complete its task.
    Step();
    ASSERT_TRUE(game.IsSucceeded());
    EXPECT_GE(panel->revealedShare(), 0.8f);
    EXPECT_FALSE(panel->Visible());
    EXPECT_EQ(Variables().GetVariableValue("EraseName"), "True");
    EXPECT_EQ(Variables().GetVariableValue("G_Achievement_10"), "True");
    EXPECT_TRUE(log().Contains("EraseName Suc!!!"));
    EXPECT_TRUE(log().Contains("解锁成就：G_Achievement_10"));
    EXPECT_FALSE(log().Contains("已解锁过此成就"));  // revealed once, however many stamps followed
}

class EraseWithoutTheVariable : public EraseTest {
protected:
    EraseWithoutTheVariable() : EraseTest(false) {}
};

TEST_F(EraseWithoutTheVariable, TheGameStillEndsAndUnlocksButCreatesNoVariable) {
    // One percent of 5000 pixels is 50, and a single tap clears 69, so one touch ends the game.
    panel->revealThreshold = 0.01f;
    auto game = Start();
    Touch(50, 25);
    Step();
    EXPECT_TRUE(game.IsSucceeded());
    EXPECT_FALSE(Variables().VariableExists("EraseName"));
    EXPECT_FALSE(log().Contains("EraseName Suc!!!"));
    EXPECT_EQ(Variables().GetVariableValue("G_Achievement_10"), "True");
}

TEST_F(EraseTest, AMaskThatCannotBeScratchedEndsTheLineAtOnceWithThePanelHidden) {
    const struct {
        const char* name;
        std::shared_ptr<engine::Texture> texture;
        const char* error;
    } cases[] = {
        {"render target", std::make_shared<engine::RenderTexture>(kW, kH), "遮罩图片的纹理不是 Texture2D 类型"},
        {"display only",
         [] {
             auto t = Mask();
             // After Apply(true) the pixels can no longer be read back, which leads to the second
             // error.
             t->Apply(true);
             return t;
         }(),
         "is not readable"},
    };
    for (const auto& c : cases) {
        SetMask(c.texture);
        // Otherwise an error logged by the previous case could satisfy this one's check.
        log().Clear();
        auto game = Start();
        // The command still succeeds, so the script goes on instead of waiting for a game that
        // cannot be played.
        EXPECT_TRUE(game.IsSucceeded()) << c.name;
        EXPECT_TRUE(log().Contains(c.error)) << c.name;
        EXPECT_FALSE(panel->Visible()) << c.name;
        EXPECT_FALSE(panel->start) << c.name;
    }
    EXPECT_EQ(Variables().GetVariableValue("EraseName"), "False");
    EXPECT_EQ(Variables().GetVariableValue("G_Achievement_10"), "False");
}

// 10/255 is about 0.04, below the 0.1 limit, so there are no pixels to count. The game must end
// without a touch, as no stamp could ever raise the share.
TEST_F(EraseTest, AMaskWithNothingCoveredIsRevealedAtOnce) {
    SetMask(Mask(10));
    auto game = Start();
    EXPECT_TRUE(game.IsSucceeded());
    EXPECT_EQ(Variables().GetVariableValue("EraseName"), "True");
}

TEST_F(EraseTest, EachGameScratchesAFreshCopyAndTheLastOneIsLetGo) {
    auto first = Start();
    Touch(50, 25);
    Lift();
    // Held weakly so that the test itself does not keep the old copy alive; it must expire once
    // the second game has its own.
    const std::weak_ptr<engine::Texture2D> old = panel->scratchableTexture;
    auto second = Start();
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(ClearedCount(), 0);
    EXPECT_EQ(panel->scratchedPixels, 0);
}

TEST_F(EraseTest, SwitchingThePanelOffEndsTheGameWithoutAReveal) {
    auto game = Start();
    // The task must still complete, or the script would wait on a panel that takes no more input,
    // but nothing counts as won.
    panel->gameObject().SetActive(false);
    Step();
    EXPECT_TRUE(game.IsSucceeded());
    EXPECT_EQ(Variables().GetVariableValue("EraseName"), "False");
    EXPECT_EQ(Variables().GetVariableValue("G_Achievement_10"), "False");
}

TEST_F(EraseTest, TheBrushIsKeptAtOnePixelOrMore) {
    // NaN is in the list because every ordered comparison with it is false, so a plain `size < 1`
    // test would let it through.
    for (const float size : {0.0f, -5.0f, std::nanf("")}) {
        panel->SetBrushSize(size);
        EXPECT_EQ(panel->brushSize(), 1.0f) << size;
    }
    auto game = Start();
    Touch(50, 25);
    // A brush of 1 has radius 0.5, which holds only the pixel under the pointer.
    EXPECT_EQ(panel->scratchedPixels, 1);
}

}  // namespace
}  // namespace veyra
