/*
 * Checks how tweens move, finish, get killed and are refused, by stepping a world at 60 frames a
 * second and looking at target values, callbacks, handles and the log. A test makes a tween
 * through the manager or the static calls, keeps the returned handle, calls Step and compares.
 * Making a tween writes nothing: the start value is read on its first step, so a test can still
 * set the target in between. The closures point at test variables, so a tween has to be finished
 * or killed before those variables go and the world steps again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// A component that only holds a value for a tween to move, and may start one from its Update.
class Holder : public Component {
public:
    float value = 0;
    std::function<void(Holder&)> onUpdate;

protected:
    void Update() override {
        // A holder without a callback is normal here, and calling an empty std::function would
        // throw std::bad_function_call.
        if (onUpdate) onUpdate(*this);
    }
};

// Closures that capture `this` use members of the fixture and so stay valid for the whole test,
// unlike closures over the locals of one loop round.
class TweenTest : public testing::WorldFixture {
protected:
    // A test that does not expect a warning fails on one, rather than hiding it.
    void TearDown() override {
        // A test that provokes a warning sets the flag, which skips the scan altogether, so it has
        // to check the messages it expects itself.
        if (expectLogs) return;
        // Relies on the log levels being ordered by severity: a line at Warning or above fails the
        // test and shows its message.
        for (const LogLine& line : log().Lines()) EXPECT_LT(line.level, LogLevel::Warning) << line.message;
    }

    // Asks the world on each call instead of keeping a reference, because RestartWorld replaces
    // the world in the middle of a test.
    TweenManager& tweens() { return world().tweens(); }

    // A tween of `value` that writes every step into `events`, so order shows in one assertion.
    Tween Track(float end, double duration) {
        // The setter, OnUpdate and OnComplete append to the same list, so a swapped, missing or
        // repeated call changes the sequence a test compares.
        return tweens()
            .To([this] { return value; },
                [this](float v) {
                    value = v;
                    events.push_back("set " + Format(v));
                },
                end, duration)
            .OnUpdate([this] { events.emplace_back("update"); })
            .OnComplete([this] { events.emplace_back("complete"); });
    }

    // Holds the target by reference, so the float must live as long as the tween can still step.
    // Without SetEase the tween runs on the default curve; tests that want even motion ask for
    // Ease::Linear.
    Tween Plain(float& target, float end, double duration) {
        return tweens().To([&target] { return target; }, [&target](float v) { target = v; }, end, duration);
    }

    static std::string Format(float v) {
        std::string s = std::to_string(v);
        // std::to_string prints six decimals, so 0.75 arrives as "0.750000" and is cut to "0.75".
        // The decimal point stops the cut: 10 becomes "10." and keeps its own zero, and the next
        // line then drops the bare point.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }

    float value = 0;
    std::vector<std::string> events;
    bool expectLogs = false;
};

// --- values over time ---------------------------------------------------------------------------

struct CurveCase {
    const char* name;
    // When false, the tween keeps its default curve and `ease` is ignored, whatever the row says.
    bool setEase;
    Ease ease;
    int frames;  // at 60 fps, of a 1-second tween from 2 to 12
    // Equals 2 + 10 * curve(frames / 60). The default curve is 1 - (1 - t)^2, so 30 frames give 2
    // + 10 * 0.75 = 9.5 and 15 frames give 2 + 10 * 0.4375 = 6.375.
    float expected;
};
// Printed in test names by what the case is called, not as raw bytes.
[[maybe_unused]] void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class TweenCurveTest : public TweenTest, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(TweenCurveTest, ValueAfterFrames) {
    const CurveCase& c = GetParam();
    bool completed = false;
    Tween tween = Plain(value, 12, 1.0).OnComplete([&] { completed = true; });
    if (c.setEase) tween.SetEase(c.ease);
    value = 2;  // the start value is read on the first step, not when the tween is made
    Step(c.frames);
    EXPECT_NEAR(value, c.expected, 1e-4f);
    // Sixty steps of 1/60 s must count as the full second: rounding in the summed time may not
    // push completion to frame 61, and at frame 59 the tween must still be live.
    EXPECT_EQ(completed, c.frames >= 60);
    EXPECT_EQ(tween.IsActive(), c.frames < 60);
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenCurveTest,
                         ::testing::Values(CurveCase{"LinearNotYetStepped", true, Ease::Linear, 0, 2},
                                           CurveCase{"LinearFirstFrame", true, Ease::Linear, 1, 2 + 10.0f / 60},
                                           CurveCase{"LinearMiddle", true, Ease::Linear, 30, 7},
                                           CurveCase{"LinearEndOnTime", true, Ease::Linear, 60, 12},
                                           CurveCase{"LinearStaysAtEnd", true, Ease::Linear, 90, 12},
                                           CurveCase{"DefaultNotYetStepped", false, Ease::Linear, 0, 2},
                                           CurveCase{"DefaultMiddleIsOutQuad", false, Ease::Linear, 30, 9.5f},
                                           CurveCase{"DefaultQuarter", false, Ease::Linear, 15, 2 + 10 * 0.4375f},
                                           CurveCase{"DefaultAlmostDone", false, Ease::Linear, 59,
                                                     2 + 10 * (1 - 1.0f / 3600)},
                                           CurveCase{"DefaultEndOnTime", false, Ease::Linear, 60, 12}),
                         [](const auto& param) { return std::string(param.param.name); });

// The middle values follow from the formulas: InCubic gives 0.5^3 = 0.125, OutCubic mirrors it as
// 1 - 0.125 = 0.875, and InSine gives 1 - cos(45 degrees) = 0.2928932.
TEST(EaseTest, EveryCurveRunsFromZeroToOneThroughItsMiddle) {
    struct Case {
        Ease ease;
        float middle;
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f},        {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},   {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f}, {Ease::InOutCubic, 0.5f}, {Ease::InSine, 0.2928932f},
        {Ease::OutSine, 0.7071068f}, {Ease::InOutSine, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, 0), 0, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.middle, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-6f);
        // A coarse check that the curve does not run backwards; two equal values would pass as
        // well.
        EXPECT_LE(Evaluate(c.ease, 0.3f), Evaluate(c.ease, 0.7f));
    }
    // The "Default" rows of the curve cases are worked out for OutQuad, so changing the default
    // means changing them too.
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// A duration of zero or less is accepted, not refused, but still waits for a step: nothing is
// written when the tween is made. The one step then jumps straight to the end value, with no
// division by the duration showing up as a strange value in between.
TEST_F(TweenTest, ZeroOrNegativeDurationCompletesOnTheFirstStepInOrder) {
    for (const double duration : {0.0, -1.0}) {
        SCOPED_TRACE(duration);
        value = 3;
        events.clear();
        Tween tween = Track(8, duration);
        EXPECT_TRUE(events.empty());
        Step();
        EXPECT_THAT(events, ElementsAre("set 8", "update", "complete"));
        EXPECT_FALSE(tween.IsActive());
        // A finished tween must not step again, so the list stays at its three entries.
        Step();
        EXPECT_EQ(events.size(), 3u);
    }
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
    Tween tween = Plain(value, 10, 0.5).SetEase(Ease::Linear).SetDelay(0.5);
    value = 1;
    // One frame short of the 0.5 s delay, which is 30 frames long.
    Step(29);
    EXPECT_FLOAT_EQ(value, 1);  // untouched while it waits
    value = 4;                  // what the tween finds when the delay ends
    Step(16);                   // the delay ends on frame 30; 15 frames of movement after it
    EXPECT_NEAR(value, 4 + 6 * (15.0f / 30), 1e-4f);
    Step(15);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FALSE(tween.IsActive());
}

// Two frames long on the default curve: the first step is at t = 0.5 and writes 0.75, the second
// writes 1. OnUpdate also runs on the last step, before OnComplete.
TEST_F(TweenTest, CompletingStepOrderIsSetUpdateComplete) {
    Track(1, 2.0 / 60);
    Step(2);
    EXPECT_THAT(events, ElementsAre("set 0.75", "update", "set 1", "update", "complete"));
}

// --- time modes ---------------------------------------------------------------------------------

TEST_F(TweenTest, ScaledTweenFreezesAtTimeScaleZeroWhileUnscaledRuns) {
    float scaled = 0;
    float unscaled = 0;
    int scaledUpdates = 0;
    Plain(scaled, 1, 1.0).SetEase(Ease::Linear).OnUpdate([&] { ++scaledUpdates; });
    // SetUpdate(true) puts this tween on unscaled time, so the time scale changes below do not
    // reach it.
    Plain(unscaled, 1, 1.0).SetEase(Ease::Linear).SetUpdate(true);
    Step(30);
    EXPECT_NEAR(scaled, 0.5f, 1e-4f);

    world().time().SetTimeScale(0);
    const int updatesBefore = scaledUpdates;
    Step(30);
    EXPECT_NEAR(scaled, 0.5f, 1e-4f);
    EXPECT_EQ(scaledUpdates, updatesBefore);  // no OnUpdate while its clock stands still
    EXPECT_FLOAT_EQ(unscaled, 1);

    world().time().SetTimeScale(2);
    // At scale 2 each frame counts for 2/60 s, so 15 frames supply the half second that is still
    // missing.
    Step(15);
    EXPECT_FLOAT_EQ(scaled, 1);
}

// Tweens have to step after the components' Update within a frame. If they stepped before it, the
// value would still be 0 after this single Step instead of 60 * 1/60 = 1.
TEST_F(TweenTest, TweenStartedInUpdateMovesInTheSameFrame) {
    Holder& holder = world().CreateObject("Holder").AddComponent<Holder>();
    Tween tween;
    holder.onUpdate = [&](Holder& h) {
        // The value test keeps a later Update from starting the tween again once it has moved the
        // holder.
        if (!tween.IsActive() && h.value == 0)
            tween = h.world()
                        .tweens()
                        .To([&h] { return h.value; }, [&h](float v) { h.value = v; }, 60, 1.0)
                        .SetEase(Ease::Linear);
    };
    Step();
    EXPECT_NEAR(holder.value, 1, 1e-4f);
}

// --- ids and kills ------------------------------------------------------------------------------

TEST_F(TweenTest, KillByIdRunsNoCallbacksAndTheIdCanBeUsedAgain) {
    const int owner = 0;
    // One id of each kind: integer, text and address. The address of `owner` serves purely as an
    // identity; its value is not used.
    const TweenId ids[] = {TweenId(7), TweenId("fade"), TweenId(&owner)};
    for (const TweenId& id : ids) {
        float a = 0;
        float b = 0;
        float other = 0;
        int callbacks = 0;
        // Two tweens share the id, so Kill has to find both and return 2. The first counts its
        // updates as well, which shows a callback that runs after the kill.
        Plain(a, 1, 1.0).SetId(id).OnUpdate([&] { ++callbacks; }).OnComplete([&] { ++callbacks; });
        Plain(b, 1, 1.0).SetId(id).OnComplete([&] { ++callbacks; });
        Plain(other, 1, 0.5).SetId("7");  // same text as an integer id, but a different id
        Step(10);
        const int callbacksBefore = callbacks;
        const float aBefore = a;

        EXPECT_TRUE(tweens().IsTweening(id));
        EXPECT_EQ(tweens().Kill(id), 2);
        EXPECT_FALSE(tweens().IsTweening(id));
        EXPECT_TRUE(tweens().IsTweening("7"));
        // Long enough for the killed tweens to have finished had they lived, and for `other` to
        // reach its end at frame 30.
        Step(60);
        EXPECT_EQ(callbacks, callbacksBefore);
        EXPECT_FLOAT_EQ(a, aBefore);
        EXPECT_FLOAT_EQ(other, 1);

        bool completed = false;
        Plain(a, 5, 0.5).SetId(id).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
        EXPECT_TRUE(tweens().IsTweening(id));
        Step(15);
        // The new tween starts from where the killed one left the value. Ten frames on the default
        // curve reach 1 - (50/60)^2, about 0.306, so halfway to 5 is about 2.653.
        EXPECT_NEAR(a, aBefore + (5 - aBefore) / 2, 1e-4f);
        Step(15);
        EXPECT_TRUE(completed);
        EXPECT_FLOAT_EQ(a, 5);
        EXPECT_FALSE(tweens().IsTweening(id));
        // Nothing of this round may outlive its variables.
        EXPECT_EQ(tweens().KillAll(), 0);
    }
}

// Completion happens inside the Kill call, not on the next Step: the last three events are there
// before the world steps again, and they come in the same order as for a tween that ends by
// itself.
TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndRunsCallbacks) {
    Track(9, 1.0).SetId(1);
    Step();
    events.clear();
    EXPECT_EQ(tweens().Kill(1, /*complete=*/true), 1);
    EXPECT_THAT(events, ElementsAre("set 9", "update", "complete"));
    Step(5);
    EXPECT_EQ(events.size(), 3u);
}

// The second tween has zero length and would complete on the very next step, so a kill that merely
// delayed it would show as a completion or a changed value.
TEST_F(TweenTest, KillAllStopsEverythingQuietly) {
    float a = 0;
    float b = 0;
    int completions = 0;
    Plain(a, 1, 1.0).OnComplete([&] { ++completions; });
    Plain(b, 1, 0.0).SetId("b").OnComplete([&] { ++completions; });
    EXPECT_EQ(tweens().KillAll(), 2);
    Step(70);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(a + b, 0);
    EXPECT_EQ(tweens().liveCount(), 0u);
}

TEST_F(TweenTest, EmptyIdMatchesNothing) {
    expectLogs = true;
    Plain(value, 1, 1.0);  // no id
    EXPECT_FALSE(tweens().IsTweening(TweenId{}));
    EXPECT_EQ(tweens().Kill(TweenId{}), 0);
    // A null address gives an empty id too. The cast picks the address form of the id.
    EXPECT_EQ(tweens().Kill(static_cast<const void*>(nullptr)), 0);
    EXPECT_EQ(tweens().liveCount(), 1u);
    // Three calls above use the empty id, but two log lines are expected.
    EXPECT_EQ(log().Count("the empty id names no tween"), 2u);
}

// --- handles ------------------------------------------------------------------------------------

TEST_F(TweenTest, StaleHandleNeverTouchesTheTweenThatReusesItsSlot) {
    Tween old = Plain(value, 1, 0.0);
    Step();
    ASSERT_FALSE(old.IsActive());
    // Without this extra step the old slot might not be free yet, and the test would not cover
    // reuse.
    Step();  // the finished tween's storage is free again

    float other = 0;
    bool completed = false;
    Tween fresh = Plain(other, 10, 0.5).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    // Any of these reaching the new tween would show: a delay of 5 s would hold `other` at 0,
    // InCubic would give 1.25 instead of 5 at half time, and the callback would fail the test.
    old.SetEase(Ease::InCubic).SetDelay(5).SetUpdate(true).OnComplete([] { FAIL(); });
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old == fresh);
    Step(15);
    EXPECT_NEAR(other, 5, 1e-4f);
    Step(15);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, HandleOutlivesItsWorld) {
    Tween tween = Plain(value, 1, 1.0);
    RestartWorld();
    EXPECT_FALSE(tween.IsActive());
    tween.SetId(3).Kill(true);  // must do nothing, not touch freed memory
}

// The handle is const and still takes setters, because they act on the tween in the manager and
// leave the handle as it is. With no tween behind it each setter does nothing and the chain goes
// on.
TEST_F(TweenTest, EmptyHandleIsInert) {
    const Tween none;
    EXPECT_FALSE(none.IsActive());
    none.SetEase(Ease::Linear).OnComplete([] { FAIL(); }).Kill(true);
}

TEST_F(TweenTest, SetDelayAfterTheStartIsRefused) {
    expectLogs = true;
    Tween tween = Plain(value, 1, 1.0).SetEase(Ease::Linear);
    Step(30);
    tween.SetDelay(10);
    Step(30);
    // Had the delay been accepted, the value would still stand at 0.5 here.
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_TRUE(log().Contains("Tween::SetDelay: the tween has already started"));
}

// --- callbacks that start and kill tweens ---------------------------------------------------------

TEST_F(TweenTest, UpdateCallbackKillingItsOwnTweenEndsItWithoutCompletion) {
    // Mid-way, and on the completing step, where OnComplete would come next.
    for (const double duration : {0.1, 0.0}) {
        SCOPED_TRACE(duration);
        int updates = 0;
        bool completed = false;
        // The kill comes from inside the tween's own step, so the manager has to look again after
        // OnUpdate before it goes on to OnComplete. With 0.1 s, six frames, it happens on the
        // second update; with zero length on the first, which is also the last.
        Tween tween = Plain(value, 1, duration).SetId("self").OnUpdate([&] {
            if (++updates == (duration > 0 ? 2 : 1)) tweens().Kill("self");
        });
        tween.OnComplete([&] { completed = true; });
        Step(20);
        EXPECT_EQ(updates, duration > 0 ? 2 : 1);
        EXPECT_FALSE(completed);
        EXPECT_FALSE(tween.IsActive());
    }
}

// The first tween steps before "b", which was made after it. Its callback kills "b" in that same
// frame, so "b" may not write its value even once, though its zero length would have finished it
// there.
TEST_F(TweenTest, CallbackKillsATweenLaterInTheFrame) {
    float b = 0;
    int bCallbacks = 0;
    Plain(value, 1, 1.0).OnUpdate([&] { tweens().Kill("b"); });
    Plain(b, 1, 0.0).SetId("b").OnUpdate([&] { ++bCallbacks; }).OnComplete([&] { ++bCallbacks; });
    Step();
    EXPECT_EQ(bCallbacks, 0);
    EXPECT_FLOAT_EQ(b, 0);
}

// A finishing tween gives up its id before OnComplete runs. That lets the callback kill and reuse
// "chain" without hitting itself, and the new tween waits a frame, so a chain of zero-length
// tweens cannot loop for ever within one Step.
TEST_F(TweenTest, CompletionStartingTheSameIdRunsTheNewTweenFromTheNextFrame) {
    std::vector<std::string> seen;
    Plain(value, 1, 0.0).SetId("chain").OnComplete([&] {
        seen.push_back(tweens().IsTweening("chain") ? "old still live" : "old gone");
        tweens().Kill("chain");  // nothing of its own left to kill; must not stop what comes next
        Plain(value, 3, 0.0).SetId("chain").OnComplete([&] { seen.emplace_back("second done"); });
        seen.push_back(tweens().IsTweening("chain") ? "new live" : "new missing");
    });
    Step();
    EXPECT_THAT(seen, ElementsAre("old gone", "new live"));
    EXPECT_FLOAT_EQ(value, 1);  // the new zero-length tween has not stepped in this frame
    Step();
    EXPECT_THAT(seen, ElementsAre("old gone", "new live", "second done"));
    EXPECT_FLOAT_EQ(value, 3);
}

TEST_F(TweenTest, CallbackMayReplaceItsOwnUpdateCallback) {
    std::vector<int> calls;
    Tween tween = Plain(value, 1, 1.0);
    // Set in a separate statement because the closure needs a copy of a handle that already
    // exists. Replacing the callback from inside itself must not destroy the closure while it
    // runs; the new one takes over from the second frame.
    tween.OnUpdate([&calls, tween] {
        calls.push_back(1);
        tween.OnUpdate([&calls] { calls.push_back(2); });
    });
    Step(3);
    EXPECT_THAT(calls, ElementsAre(1, 2, 2));
}

TEST_F(TweenTest, SetterStartingManyTweensKeepsItsOwnStateIntact) {
    // A running setter's captures must survive the storage growing beneath it.
    const std::string label(200, 'x');
    std::vector<float> targets(2000);
    std::size_t seenLength = 0;
    tweens().To([] { return 0.0f; },
                [&, label](float) {
                    // On the first step this tween is alone, so the count is 1 and the loop runs.
                    // On the second it is 2001 and the setter returns, which keeps it from
                    // starting another 2000.
                    if (tweens().liveCount() > 1) return;
                    for (float& t : targets) Plain(t, 1, 0.0);
                    seenLength = label.size();
                },
                1, 1.0);
    Step();
    EXPECT_EQ(seenLength, 200u);
    EXPECT_EQ(tweens().liveCount(), 2001u);
    Step();
    // The 2000 zero-length tweens finished on this step; the one left is the 1-second tween that
    // started them.
    EXPECT_EQ(tweens().liveCount(), 1u);
    EXPECT_FLOAT_EQ(targets.back(), 1);
}

// --- targets that go away -----------------------------------------------------------------------

TEST_F(TweenTest, LinkedTargetDestroyedMidTweenEndsQuietly) {
    Holder& holder = world().CreateObject("Target").AddComponent<Holder>();
    // The closures hold a bare pointer that says nothing about the holder's life. SetLink is what
    // makes the manager drop the tween before it calls them on a destroyed holder.
    Holder* raw = &holder;
    int callbacks = 0;
    Tween tween = tweens()
                      .To([raw] { return raw->value; }, [raw](float v) { raw->value = v; }, 1, 1.0)
                      .SetLink(holder)
                      .OnUpdate([&] { ++callbacks; })
                      .OnComplete([&] { ++callbacks; });
    Step(10);
    world().Destroy(holder.gameObject());
    Step();  // freed at the end of this frame
    // Counted after the frame that frees the holder, so the test does not fix whether that frame
    // itself still runs an update.
    const int callbacksBefore = callbacks;
    Step(60);  // a setter call now would write to freed memory
    EXPECT_EQ(callbacks, callbacksBefore);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens().liveCount(), 0u);
}

// --- bad input and the static front door -----------------------------------------------------------

TEST_F(TweenTest, RefusesTweensItCannotRun) {
    expectLogs = true;
    EXPECT_FALSE(tweens()
                     .To(
                         nullptr, [](float) {}, 1, 1.0)
                     .IsActive());
    EXPECT_FALSE(tweens().To([] { return 0.0f; }, nullptr, 1, 1.0).IsActive());
    EXPECT_FALSE(Plain(value, 1, std::numeric_limits<double>::quiet_NaN()).IsActive());
    EXPECT_FALSE(Plain(value, 1, std::numeric_limits<double>::infinity()).IsActive());
    EXPECT_EQ(tweens().liveCount(), 0u);
    EXPECT_EQ(log().Messages(LogLevel::Error).size(), 4u);
}

TEST_F(TweenTest, StaticCallsUseTheCurrentWorld) {
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 2, 0.0).SetId("s");
    EXPECT_TRUE(Tweens::IsTweening("s"));
    Step();
    EXPECT_FLOAT_EQ(value, 2);
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 4, 1.0).SetId("s");
    // The first "s" has already finished, so the kill finds just the second one.
    EXPECT_EQ(Tweens::Kill("s"), 1);
    EXPECT_EQ(Tweens::KillAll(), 0);
}

// Uses no fixture, as that would bring a world with it, and so needs its own log capture. The
// static calls must check for a missing world and answer with an inactive handle, false or 0.
TEST(TweensWithoutWorldTest, LogsAndDoesNothing) {
    ASSERT_EQ(World::Current(), nullptr);
    LogCapture log;
    float value = 0;
    EXPECT_FALSE(Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1, 0.0).IsActive());
    EXPECT_FALSE(Tweens::IsTweening("x"));
    EXPECT_EQ(Tweens::Kill("x"), 0);
    EXPECT_TRUE(log.ContainsExact("Tweens::To: no world is running"));
    EXPECT_TRUE(log.ContainsExact("Tweens::Kill: no world is running"));
}

}  // namespace
}  // namespace engine
