/*
 * Drives Animation and Animator components through the fixture's stepped game clock and checks
 * what they report after a known number of frames. A test creates an object in the fixture's
 * world, registers clips or states by name and length, starts one and advances time with Step or
 * StepSeconds. A frame lasts 1/60 s, so lengths turn directly into frame counts. Refused names are
 * checked through the captured log as well as through the unchanged state.
 */
#include <gtest/gtest.h>

#include "platform/ui/Animation.h"
#include "platform/ui/Animator.h"
#include "support/WorldFixture.h"

namespace engine::testing {
namespace {

using AnimationClock = WorldFixture;

TEST_F(AnimationClock, ClipPlaysForItsLengthInGameTime) {
    Animation& animation = world().CreateObject("Popup").AddComponent<Animation>();
    animation.AddClip("Good", 1.0f);
    ASSERT_TRUE(animation.Play("Good"));
    EXPECT_TRUE(animation.isPlaying());

    // A 1 s clip is 60 frames: after 59 it must still play, and the 60th ends it.
    Step(59);
    EXPECT_TRUE(animation.IsPlaying("Good"));
    Step();
    EXPECT_FALSE(animation.isPlaying());
    // The name of the last clip stays readable after the clip has run out.
    EXPECT_EQ(animation.currentClip(), "Good");
}

TEST_F(AnimationClock, ClipStandsStillAtTimeScaleZero) {
    Animation& animation = world().CreateObject("Popup").AddComponent<Animation>();
    animation.AddClip("Miss", 0.5f);
    ASSERT_TRUE(animation.Play());
    world().time().SetTimeScale(0);
    StepSeconds(3);
    EXPECT_TRUE(animation.isPlaying());
    EXPECT_DOUBLE_EQ(animation.time(), 0);

    // Time resumes from 0, so the full 0.5 s is still needed to finish the clip.
    world().time().SetTimeScale(1);
    StepSeconds(0.5);
    EXPECT_FALSE(animation.isPlaying());
}

// Plays a clip from its own Update, which runs before the animation's in the same frame (it was
// created first).
class PlaysFromUpdate : public Component {
public:
    void Update() override {
        if (animation && !played_) played_ = animation->Play("Enter");
    }
    Animation* animation = nullptr;

private:
    bool played_ = false;
};

TEST_F(AnimationClock, TheFramePlayIsCalledInDoesNotCount) {
    // The driver has to be created before the panel; with the order swapped, the animation's
    // update would come before Play in the first frame.
    PlaysFromUpdate& driver = world().CreateObject("Driver").AddComponent<PlaysFromUpdate>();
    Animation& animation = world().CreateObject("Panel").AddComponent<Animation>();
    animation.AddClip("Enter", 1.0f);
    driver.animation = &animation;

    Step();  // Play happens here, before the animation's own update
    EXPECT_DOUBLE_EQ(animation.time(), 0);
    // These 59 frames are the first that count, which leaves the clip at 59/60 s; one more
    // completes it.
    Step(59);
    EXPECT_TRUE(animation.isPlaying());
    Step();
    EXPECT_FALSE(animation.isPlaying());
}

TEST_F(AnimationClock, UnknownClipWarnsAndChangesNothing) {
    Animation& animation = world().CreateObject("Popup").AddComponent<Animation>();
    EXPECT_FALSE(animation.Play());
    animation.AddClip("Good", 1.0f);
    EXPECT_FALSE(animation.Play("Perfect"));
    EXPECT_FALSE(animation.isPlaying());
    // The message carries the object's path, hence the leading slash, and must match in full.
    EXPECT_TRUE(log().ContainsExact("Animation on /Popup: no clip named \"Perfect\""));
}

TEST_F(AnimationClock, LoopingClipKeepsPlayingUntilStopped) {
    Animation& animation = world().CreateObject("Oven").AddComponent<Animation>();
    animation.AddClip("Spin", 0.25f, true);
    animation.Play();
    // Two seconds is eight passes through the 0.25 s clip.
    StepSeconds(2);
    EXPECT_TRUE(animation.isPlaying());
    animation.Stop();
    EXPECT_FALSE(animation.isPlaying());
}

TEST_F(AnimationClock, PlayAutomaticallyStartsTheDefaultClip) {
    Animation& animation = world().CreateObject("Title").AddComponent<Animation>();
    animation.AddClip("Idle", 1.0f);
    animation.AddClip("Intro", 1.0f);
    // The default is named explicitly here and is not the first clip added, so starting "Idle"
    // would fail the test.
    animation.clip = "Intro";
    animation.playAutomatically = true;
    Step();
    EXPECT_TRUE(animation.IsPlaying("Intro"));
}

TEST_F(AnimationClock, AnimatorAdvancesNormalisedTimeAndHoldsTheEnd) {
    Animator& animator = world().CreateObject("Transition").AddComponent<Animator>();
    animator.AddState("Enter", 0.5f);
    animator.AddState("Idle", 2.0f, true);
    animator.Play("Enter");
    EXPECT_EQ(animator.currentStateName(), "Enter");

    Step(15);  // 0.25 s
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-4f);
    EXPECT_TRUE(animator.isPlaying());
    // 45 frames make 0.75 s, past the 0.5 s length. The state does not loop, so it stops playing
    // yet stays current.
    Step(30);
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_TRUE(animator.IsInState("Enter"));

    animator.Play("Idle");
    StepSeconds(3);
    // 3 s over a 2 s length gives 1.5: a looping state's normalised time counts completed passes
    // and does not wrap to 0.5.
    EXPECT_NEAR(animator.normalizedTime(), 1.5f, 1e-3f);
    EXPECT_TRUE(animator.isPlaying());
}

TEST_F(AnimationClock, AnimatorWarnsAboutAnUnknownState) {
    Animator& animator = world().CreateObject("Title").AddComponent<Animator>();
    animator.AddState("BackToTitle", 1.0f);
    animator.Play("BackToTitle");
    animator.Play("PlayGame");
    EXPECT_EQ(animator.currentStateName(), "BackToTitle");
    EXPECT_TRUE(log().ContainsExact("Animator on /Title: no state named \"PlayGame\""));
    // The successful Play must not warn, so the count is exactly one.
    EXPECT_EQ(log().Messages(LogLevel::Warning).size(), 1u);
}

}  // namespace
}  // namespace engine::testing
