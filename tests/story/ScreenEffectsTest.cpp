/*
 * Checks the screen flash and the colour shift by starting an effect, stepping time and reading
 * the image's alpha or material values. The effects run over several frames, so waits end slightly
 * after the nominal duration to let the last update land. Log lines are counted as well, to show
 * that an effect reports its start, end or interruption but not its updates.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "story/CustomEffectUI.h"
#include "story/EffectWait.h"
#include "story/StoryFixture.h"

namespace veyra::testing {
namespace {

// Fractions are dropped, not rounded: 0.0015 s is 1.5 ms and gives 1, 0.0009 s gives 0. Negative
// times give 0.
TEST(EffectWaitTest, SecondsAreTruncatedToWholeMilliseconds) {
    const struct {
        double seconds;
        int ms;
    } cases[] = {{0.8, 800}, {0.0015, 1}, {0.0009, 0}, {0, 0}, {-1, 0}, {2.5, 2500}};
    for (const auto& c : cases) EXPECT_EQ(EffectWaitMilliseconds(c.seconds), c.ms) << c.seconds;
}

class ScreenEffectsTest : public StoryFixture {
protected:
    void SetUp() override {
        auto& panel = Child(Canvas(), "Effects");
        effects = &panel.AddComponent<CustomEffectUI>();
        flash = &Child(panel, "Flash").AddComponent<engine::Image>();
        shift = &Child(panel, "Shift").AddComponent<engine::Image>();
        effects->flashImage = flash;
        effects->rgbShiftImage = shift;
        Step();
    }
    // An image without a material reads as no shift, so the helper also works before an effect has
    // given it one.
    float Red() const { return shift->material ? shift->material->GetFloat(CustomEffectUI::kRedOffset) : 0; }
    float Blue() const { return shift->material ? shift->material->GetFloat(CustomEffectUI::kBlueOffset) : 0; }

    CustomEffectUI* effects = nullptr;
    engine::Image* flash = nullptr;
    engine::Image* shift = nullptr;
};

TEST_F(ScreenEffectsTest, AFlashIsWhiteAtTheTopAndClearAtTheEndWithOneLineEachWay) {
    effects->FlashInOut(0.5f, 0.3f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(flash->color.a, 1);
    StepSeconds(0.31);
    EXPECT_FLOAT_EQ(flash->color.a, 0);
    EXPECT_EQ(log().Count("Effect: flashInOut start (in 0.5 s, out 0.3 s)"), 1u);
    EXPECT_EQ(log().Count("Effect: flashInOut end (alpha 0)"), 1u);
    // The total of two rules out any line beyond the start and end matched above.
    EXPECT_EQ(log().Count("Effect:"), 2u);
}

TEST_F(ScreenEffectsTest, ASecondFlashCutsTheFirstWhichNeverFadesOutByItself) {
    effects->FlashInOut(0.5f, 0.3f);
    StepSeconds(0.2);
    effects->FlashInOnce(0, 1, 0.2f);
    // Read without stepping: the new flash must set its starting alpha at once, replacing what the
    // first had reached. The 1.5 seconds that follow outlast the first flash's full 0.8, so a
    // surviving fade-out would show.
    EXPECT_FLOAT_EQ(flash->color.a, 0);
    StepSeconds(1.5);
    EXPECT_FLOAT_EQ(flash->color.a, 1);  // the flash ramp's end stays; no fade-out of the first
    EXPECT_EQ(log().Count("Effect: Flash interrupted"), 1u);
    EXPECT_EQ(log().Count("flashInOut end"), 0u);
}

// Offsets are the value divided by 1000, with blue the negative of red: 20 gives 0.02 and -0.02.
// The second row starts from the first row's shift and must still land exactly on its own target.
TEST_F(ScreenEffectsTest, TheShiftSplitsRedAndBlueOppositeWaysAndComesBack) {
    const struct {
        int value;
        float red;
    } cases[] = {{20, 0.02f}, {-15, -0.015f}};
    for (const auto& c : cases) {
        effects->RGBShiftIn(c.value, 0.2f);
        EXPECT_TRUE(shift->gameObject().activeSelf());
        StepSeconds(0.3);
        EXPECT_NEAR(Red(), c.red, 1e-6) << c.value;
        EXPECT_NEAR(Blue(), -c.red, 1e-6) << c.value;
    }
    effects->RGBShiftOut(0.2f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Red(), 0);
    EXPECT_FALSE(shift->gameObject().activeSelf());
    // Out again with nothing shown starts from the stored 0 and still hides the image.
    effects->RGBShiftOut(0.1f);
    StepSeconds(0.2);
    EXPECT_FALSE(shift->gameObject().activeSelf());

    effects->RGBShiftInOut(30, 0.1f, 0.1f);
    StepSeconds(0.11);
    // The top is 30 / 1000 = 0.03. A linear return would be at 0.027 after a hundredth of a
    // second, so 0.02 leaves room for the frame timing.
    EXPECT_GT(Red(), 0.02f);  // at the top, or just on the way back
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Red(), 0);
    // The combined effect returns the shift to 0 but leaves the image active, unlike RGBShiftOut,
    // which hides it.
    EXPECT_TRUE(shift->gameObject().activeSelf());
}

TEST_F(ScreenEffectsTest, AnUpdateOfTheShiftWritesNoLogLine) {
    effects->RGBShiftIn(20, 1.0f);
    StepSeconds(1.1);
    // A one-second ramp spans many frames, so a line per update would push the count far above
    // two.
    EXPECT_EQ(log().Count("Effect:"), 2u);
}

}  // namespace
}  // namespace veyra::testing
