/*
 * Checks the dissolve slider: how its value maps to the shader's dissolve amount, and when a
 * released handle glides on to an end by itself. The fixture builds slider, picture and
 * controller. Drag() fires the slider's events directly and runs no frame, so a test has to call
 * Step() or Glide() before it sees any movement. Whether a glide starts depends on both where the
 * handle is let go and which way it was moved. One test takes the same path with queued pointer
 * input instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MiniGameFixture.h"
#include "minigames/DissolveController.h"
#include "minigames/SnappableSlider.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"

namespace veyra {
namespace {

using engine::GameObject;

// The dissolve points fit three pieces: 0.15 + 1.35 v up to 1/3, a flat 0.6 up to v = 0.6, then
// 0.6 + 0.6 (v - 0.6) capped at 1; at 1.3 that would be 1.02. The speeds fit 8 - 17.5 d with a
// floor of 1: d = 0.2 gives 4.5, and from d = 0.4 on it stays 1.
TEST(DissolveMapping, ValuesAndGlideSpeeds) {
    const struct {
        float v, dissolve;
    } dissolve[] = {{0, 0.15f},   {0.1f, 0.285f}, {1.0f / 3, 0.6f}, {0.5f, 0.6f},
                    {0.6f, 0.6f}, {1.0f, 0.84f},  {1.3f, 1.0f}};
    for (const auto& c : dissolve) EXPECT_NEAR(DissolveController::DissolveFor(c.v), c.dissolve, 1e-5f) << c.v;
    const struct { float d, speed; } speeds[] = {{0, 8}, {0.1f, 6.25f}, {0.2f, 4.5f}, {0.4f, 1}, {0.9f, 1}};
    for (const auto& c : speeds) EXPECT_NEAR(DissolveController::GlideSpeed(c.d), c.speed, 1e-5f) << c.d;
}

// A slider from 0 to 1.4 across the middle of the screen (x 460…1860 is 0…1.4, one unit per
// 1000 pixels), a picture with its own dissolve material, and the controller. Frames of 1/64 s.
class DissolveTest : public testing::MiniGameFixture {
protected:
    DissolveTest() {
        frameTime = 1.0 / 64;
        GameObject& root = world().CreateObject("Dissolve", &UiRoot());
        root.rectTransform().anchorMin = {0, 0};
        root.rectTransform().anchorMax = {1, 1};
        root.rectTransform().sizeDelta = {0, 0};
        {
            // The controller is added before its slider, picture and material are assigned. The
            // guard spans the whole build so that the controller is enabled with its fields filled
            // in; the picture has its material right after this constructor.
            const engine::World::ActivationGuard guard(world());
            GameObject& track = world().CreateObject("Slider", &root);
            track.rectTransform().anchorMin = track.rectTransform().anchorMax = {0, 0};
            track.rectTransform().pivot = {0, 0};
            track.rectTransform().anchoredPosition = {460, 520};
            track.rectTransform().sizeDelta = {1400, 40};
            track.AddComponent<engine::Image>();
            slider = &track.AddComponent<SnappableSlider>();
            slider->SetMaxValue(1.4f);
            picture = &world().CreateObject("Picture", &root).AddComponent<engine::Image>();
            // Keeps the picture out of pointer hits, so it cannot take the press meant for the
            // slider in the pointer test.
            picture->raycastTarget = false;
            group = &root.AddComponent<engine::CanvasGroup>();
            controller = &root.AddComponent<DissolveController>();
            controller->slider = slider;
            controller->sourceImage = picture;
            controller->canvasGroup = group;
            controller->dissolveMaterial = std::make_shared<engine::Material>(std::string(engine::shaders::kDissolve));
        }
        Step();  // the glide steps by the last frame's time
    }

    // A drag as the slider hears it: begin at `from`, move to `to`, end.
    void Drag(float from, float to) {
        // Set silently, so the only change announced during the drag is the one to `to`, and its
        // direction is what the release is judged by.
        slider->SetValueWithoutNotify(from);  // the handle was already there
        slider->onBeginDrag.Invoke();
        slider->SetValue(to);
        slider->onEndDrag.Invoke();
    }
    // Entry i is the value after i + 1 frames, so entry 0 already includes the first glide step.
    std::vector<float> Glide(int frames) {
        std::vector<float> values;
        for (int i = 0; i < frames; ++i) {
            Step();
            values.push_back(slider->value());
        }
        return values;
    }
    [[nodiscard]] float Dissolve() const { return controller->material()->GetFloat(engine::shaders::kDissolveValue); }

    SnappableSlider* slider = nullptr;
    engine::Image* picture = nullptr;
    engine::CanvasGroup* group = nullptr;
    DissolveController* controller = nullptr;
};

TEST_F(DissolveTest, EnablingStartsAtTheMinimumWithAMaterialOfThePicturesOwn) {
    ASSERT_TRUE(picture->material);
    EXPECT_EQ(picture->material->shaderName(), engine::shaders::kDissolve);
    EXPECT_EQ(controller->material(), picture->material);
    EXPECT_EQ(slider->value(), 0);
    // Still 0, although DissolveFor(0) is 0.15: the mapping is first applied when the slider's
    // value changes, as the next two lines show.
    EXPECT_FLOAT_EQ(Dissolve(), 0);
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(Dissolve(), 0.6f);
}

TEST_F(DissolveTest, LetGoLowAfterPullingDownItFallsBackFastThenSlowly) {
    Drag(0.8f, 0.4f);
    const float dt = 1.0f / 64;
    const auto values = Glide(40);
    // The distance d is taken from 0.5 before the step is made: at 0.4 it is 0.1, so the speed is
    // 6.25 and the value drops to about 0.302. The fall takes about 13 of the 40 frames.
    EXPECT_NEAR(values[0], 0.4f - 6.25f * dt, 1e-5f);  // d = 0.1
    // From 0.1 down (d ≥ 0.4) it moves one unit a second.
    for (std::size_t i = 1; i < values.size(); ++i) {
        const float step = values[i - 1] - values[i];
        // The step that lands on 0 is cut short by the minimum, so it is left out of the exact
        // comparison.
        if (values[i - 1] <= 0.1f + 1e-6f && values[i] > 0) {
            EXPECT_NEAR(step, dt, 1e-5f);
        }
        EXPECT_LE(values[i], values[i - 1]);
    }
    EXPECT_EQ(values.back(), 0);
    EXPECT_FALSE(controller->gliding());
    EXPECT_TRUE(log().Contains("Dissolve slider came to rest at 0"));
    EXPECT_FLOAT_EQ(Dissolve(), 0.15f);
}

TEST_F(DissolveTest, LetGoHighAfterPushingUpItGlidesToTheTopAndUnlocksTheAchievement) {
    Drag(0.2f, 1.0f);
    // Even at the lowest speed, one unit a second, 40 frames cover 0.625, more than the 0.4 left
    // to the top.
    Glide(40);
    EXPECT_FLOAT_EQ(slider->value(), 1.4f);
    EXPECT_EQ(Variables().GetVariableValue("G_Achievement_28"), "True");
    EXPECT_FLOAT_EQ(Dissolve(), 1.0f);
}

TEST_F(DissolveTest, WithAMaximumBelowTheBandsEndTheGlideStopsThereAndStillUnlocks) {
    slider->SetMaxValue(1.0f);
    Drag(0.2f, 0.95f);
    // Ten frames cover at least 0.156, and only 0.05 is left. The unlock must therefore follow
    // from reaching the slider's own maximum, not the value 1.4.
    Glide(10);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(Variables().GetVariableValue("G_Achievement_28"), "True");
}

TEST_F(DissolveTest, ReleasesOutsideTheBandsStayPut) {
    const struct {
        float from, to;
    } cases[] = {{0.9f, 0.7f}, {0.2f, 0.7f}, {0.8f, 0.5f}, {0.2f, 0.9f}, {0.3f, 0.4f}, {1.2f, 1.0f}};
    // Two reasons to stay put are mixed here. 0.7, 0.5 and 0.9 lie outside both bands, while 0.4
    // and 1.0 lie inside one but were reached by moving away from its end. Three frames are enough
    // to notice a glide, as a single step moves at least 1/64.
    for (const auto& c : cases) {
        Drag(c.from, c.to);
        Glide(3);
        EXPECT_FLOAT_EQ(slider->value(), c.to) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(Variables().GetVariableValue("G_Achievement_28"), "False");
}

TEST_F(DissolveTest, NoGlideStartsWhileDraggingButAStepAlreadyScheduledRunsOnce) {
    Drag(0.8f, 0.4f);
    slider->onBeginDrag.Invoke();  // caught again before the first step
    Step();
    EXPECT_NEAR(slider->value(), 0.4f - 6.25f / 64, 1e-5f);
    // The step that was already scheduled must not schedule another while the handle is held.
    Glide(3);
    EXPECT_NEAR(slider->value(), 0.4f - 6.25f / 64, 1e-5f);
}

TEST_F(DissolveTest, TheGroupsOpacityReachesTheDissolveMaterial) {
    group->alpha = 0.25f;
    Step();
    EXPECT_FLOAT_EQ(controller->dissolveMaterial->GetFloat(engine::shaders::kCanvasGroupAlpha), 0.25f);
}

TEST_F(DissolveTest, APointerDragOfTheSliderIsAnnouncedToTheController) {
    auto& input = world().input();
    // Screen x is 460 + 1000 times the value, and y = 540 is the middle of the track, which spans
    // 520 to 560.
    input.QueuePointerMove({460 + 800, 540});  // 0.8
    input.QueuePointerDown();
    Step();
    input.QueuePointerMove({460 + 600, 540});
    Step();
    input.QueuePointerMove({460 + 400, 540});  // 0.4
    Step();
    input.QueuePointerUp();
    Step();
    ASSERT_TRUE(StepUntil([&] { return slider->value() == 0; }, 3));
    EXPECT_TRUE(log().Contains("Dissolve slider came to rest at 0"));
}

TEST_F(DissolveTest, SwitchedOffItStopsListeningAndDropsAPendingStep) {
    Drag(0.8f, 0.4f);
    // No frame has run since the release, so the first glide step is still pending when the
    // controller goes off.
    controller->gameObject().SetActive(false);
    controller->gameObject().SetActive(true);
    // Enabling again puts the slider back to its minimum; nothing glides.
    Glide(3);
    EXPECT_EQ(slider->value(), 0);
}

}  // namespace
}  // namespace veyra
