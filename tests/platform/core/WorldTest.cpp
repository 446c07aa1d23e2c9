/*
 * Pins down the life a World gives its objects and components: which callbacks run when within a
 * frame, when destruction and scene loads take effect, and how parents and activity change both.
 * Recorder components write their callbacks to a shared journal, which the tests compare with the
 * exact expected order. Step runs frames, and tests often clear the journal after their set-up so
 * that only the callbacks of interest remain. The last tests build their worlds themselves,
 * because they check how worlds nest and end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Preferences.h"
#include "platform/core/World.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

using testing::WorldFixture;

// Appends every callback it receives to a shared journal, tagged with its own label.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    // Hooks for a test to act from inside a callback. They run after the callback is noted, so
    // whatever they cause stands behind it in the journal.
    std::function<void()> onUpdate;
    std::function<void()> onAwake;

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { journal_.push_back(label_ + "." + what); }
    std::vector<std::string>& journal_;
    std::string label_;
};

// The journal outlives the world, which still calls OnDestroy when the fixture ends.
struct Journal {
    std::vector<std::string> journal;
};

// Bases are destroyed in reverse order of declaration, so Journal has to come first to be still
// there while WorldFixture takes the world down.
class WorldTest : public Journal, public WorldFixture {
protected:
    // On an active object outside a scene builder, Awake and OnEnable have already run when this
    // returns, so hooks set on the result are too late for them.
    Recorder& Add(GameObject& object, const std::string& label) {
        return object.AddComponent<Recorder>(journal, label);
    }
};

TEST_F(WorldTest, ComponentIsCreatedEnabledAndStartedBeforeItsFirstUpdate) {
    auto& object = world().CreateObject("A");
    Add(object, "a");
    // Both calls happen inside AddComponent; Start waits for the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldTest, ComponentAddedDuringAFrameStartsOnTheNext) {
    auto& first = Add(world().CreateObject("A"), "a");
    Step();
    journal.clear();
    bool added = false;
    // The flag keeps the hook from adding another object on each later Update.
    first.onUpdate = [&] {
        if (!added) Add(world().CreateObject("B"), "b");
        added = true;
    };
    Step();
    // The new component wakes at once, in the middle of the Update pass, but gets neither Update
    // nor LateUpdate in this frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
    journal.clear();
    Step();
    // A frame goes in passes over all components: first what is still to be started, then each
    // Update, then each LateUpdate. So "b" starts before "a" updates.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(WorldTest, DestructionWaitsForTheEndOfTheFrameAndChildrenGoFirst) {
    auto& parent = world().CreateObject("Parent");
    auto& child = world().CreateObject("Child", &parent);
    auto& a = Add(parent, "parent");
    Add(child, "child");
    Step();
    journal.clear();
    a.onUpdate = [&] { world().Destroy(parent); };
    Step();
    // Once destruction is requested, the objects get no further frame callbacks: child.Update and
    // parent.LateUpdate are missing here although the frame went on.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.Update", "child.OnDisable", "child.OnDestroy",
                                                 "parent.OnDisable", "parent.OnDestroy"}));
    EXPECT_EQ(world().Find("/Parent"), nullptr);
    EXPECT_EQ(world().liveComponentCount(), 0u);
}

TEST_F(WorldTest, RefToADestroyedObjectReadsEmpty) {
    auto& object = world().CreateObject("Gone");
    auto& recorder = Add(object, "gone");
    Ref<GameObject> objectRef(object);
    Ref<Recorder> componentRef(recorder);
    world().Destroy(object);
    // Destroy only marks the object, so a Ref turns empty when the frame ends, not at the request.
    // Code that keeps a Ref across frames has to test it before each use.
    EXPECT_TRUE(objectRef) << "still there until the end of the frame";
    Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_TRUE(componentRef.IsDangling());
}

TEST_F(WorldTest, InactiveParentStopsChildrenAndReactivationResumesThem) {
    auto& parent = world().CreateObject("Parent");
    auto& child = world().CreateObject("Child", &parent);
    Add(child, "child");
    Step();
    journal.clear();
    parent.SetActive(false);
    // An object's own flag and its effective state are separate: switching off the parent leaves
    // the child's activeSelf true, which is why the child comes back with the parent.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable"}));
    journal.clear();
    parent.SetActive(true);
    Step();
    // Start is missing because it runs once in a component's life, not at each activation.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnEnable", "child.Update", "child.LateUpdate"}));
}

TEST_F(WorldTest, ComponentOnInactiveObjectWaitsForActivationToAwake) {
    auto& object = world().CreateObject("Hidden");
    object.SetActive(false);
    Add(object, "h");
    Step();
    // Without an active object not even Awake runs, however many frames pass; the activation below
    // then runs it within SetActive.
    EXPECT_TRUE(journal.empty());
    object.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
}

TEST_F(WorldTest, DisabledComponentIsAwokenButNotEnabledOrStarted) {
    auto& object = world().CreateObject("A");
    // The object is switched off first because adding to an active one would run OnEnable before
    // SetEnabled(false) could prevent it.
    object.SetActive(false);
    auto& r = Add(object, "a");
    r.SetEnabled(false);
    object.SetActive(true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake"}));
    r.SetEnabled(true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldTest, SceneLoadReplacesObjectsButKeepsSurvivors) {
    world().LoadScene("First", [&](World& w) {
        Add(w.CreateObject("Stays"), "stays");
        Add(w.CreateObject("Goes"), "goes");
    });
    // Has to be set before the next load, which ends everything not marked this way.
    world().DontDestroyOnLoad(*world().Find("Stays"));
    Step();
    journal.clear();
    // Outside a frame the load happens within this call, so the journal can be read without a
    // Step. The old objects end before the new ones wake, and the survivor gets no callback at
    // all.
    world().LoadScene("Second", [&](World& w) { Add(w.CreateObject("New"), "new"); });
    EXPECT_EQ(world().sceneName(), "Second");
    EXPECT_NE(world().Find("Stays"), nullptr);
    EXPECT_EQ(world().Find("Goes"), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"goes.OnDisable", "goes.OnDestroy", "new.Awake", "new.OnEnable"}));
}

TEST_F(WorldTest, SceneBuilderBindsReferencesBeforeAwake) {
    Recorder* seen = nullptr;
    world().LoadScene("S", [&](World& w) {
        auto& a = Add(w.CreateObject("A"), "a");
        auto& b = Add(w.CreateObject("B"), "b");
        // The hook is set after the component was added. If Awake ran inside AddComponent as it
        // does outside a builder, it would miss the hook and seen would stay null.
        a.onAwake = [&] { seen = &b; };
        EXPECT_TRUE(journal.empty()) << "Awake must wait until the builder is done";
    });
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(WorldTest, SceneLoadRequestedDuringAFrameHappensAtItsEnd) {
    auto& a = Add(world().CreateObject("A"), "a");
    Step();
    journal.clear();
    // The builder runs after onUpdate has returned, so it must not hold references to locals of
    // that lambda; it uses only the fixture.
    a.onUpdate = [&] { world().LoadScene("Next", [&](World& w) { Add(w.CreateObject("B"), "b"); }); };
    Step();
    // The old scene finishes its frame, LateUpdate included, before it is replaced.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy", "b.Awake",
                                                 "b.OnEnable"}));
}

TEST_F(WorldTest, FindByPathAndPathOfAnObject) {
    auto& root = world().CreateObject("UI");
    auto& modal = world().CreateObject("ModalUI", &root);
    auto& panel = world().CreateObject("Panel", &modal);
    // From the world a path starts at a root, with or without the leading slash; from an object it
    // starts at that object's children.
    EXPECT_EQ(world().Find("/UI/ModalUI/Panel"), &panel);
    EXPECT_EQ(world().Find("UI/ModalUI"), &modal);
    EXPECT_EQ(root.Find("ModalUI/Panel"), &panel);
    EXPECT_EQ(world().Find("/UI/Missing"), nullptr);
    EXPECT_EQ(panel.Path(), "/UI/ModalUI/Panel");
    panel.SetParent(&root);
    EXPECT_EQ(panel.Path(), "/UI/Panel");
    EXPECT_EQ(root.childCount(), 2u);
    // Panel is now a child of root, so this would close a loop in the hierarchy; it is refused
    // with an exception.
    EXPECT_THROW(root.SetParent(&panel), std::invalid_argument);
}

TEST_F(WorldTest, ReparentingUnderAnInactiveParentDisables) {
    auto& hidden = world().CreateObject("Hidden");
    hidden.SetActive(false);
    auto& object = world().CreateObject("Object");
    Add(object, "o");
    journal.clear();
    object.SetParent(&hidden);
    EXPECT_FALSE(object.activeInHierarchy());
    // No frame has run: OnDisable comes from within SetParent, as the effective activity changes
    // there.
    EXPECT_EQ(journal, (std::vector<std::string>{"o.OnDisable"}));
}

TEST_F(WorldTest, SiblingOrderCanBeChanged) {
    auto& parent = world().CreateObject("P");
    auto& a = world().CreateObject("A", &parent);
    auto& b = world().CreateObject("B", &parent);
    // The order goes from A, B to B, A, which puts A at index 1; setting index 0 turns it back.
    a.SetAsLastSibling();
    EXPECT_EQ(&parent.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1u);
    a.SetSiblingIndex(0);
    EXPECT_EQ(&parent.GetChild(0), &a);
}

TEST_F(WorldTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    auto& bad = Add(world().CreateObject("Bad"), "bad");
    Add(world().CreateObject("Good"), "good");
    bad.onUpdate = [] { throw std::runtime_error("boom"); };
    Step();
    // The exception leaves Bad's Update early, yet the passes go on to the end, so the last entry
    // is Good's LateUpdate. The log line names the callback, the object's path and the exception's
    // text.
    EXPECT_EQ(journal.back(), "good.LateUpdate");
    EXPECT_TRUE(log().Contains("Update on '/Bad' threw: boom"));
}

TEST_F(WorldTest, DestroyImmediateRunsCallbacksAtOnce) {
    auto& object = world().CreateObject("Now");
    Add(object, "now");
    world().DestroyImmediate(object);
    EXPECT_EQ(journal, (std::vector<std::string>{"now.Awake", "now.OnEnable", "now.OnDisable", "now.OnDestroy"}));
    EXPECT_EQ(world().Find("Now"), nullptr);
    // One more frame has to get by with a component that was destroyed before it was ever started.
    Step();
}

TEST_F(WorldTest, DestroyingOneComponentLeavesTheObject) {
    auto& object = world().CreateObject("O");
    auto& r = Add(object, "r");
    world().Destroy(r);
    // The lookup stops finding the component as soon as its destruction is requested, before any
    // frame has run.
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    Step();
    EXPECT_EQ(object.components().size(), 0u);
    EXPECT_NE(world().Find("O"), nullptr);
}

TEST_F(WorldTest, ClocksAdvanceWithTheFrameAndTimeScale) {
    frameTime = 0.5;
    Step(2);
    // Two frames of 0.5 s make 1.0. At time scale 0 the two frames after that add nothing to the
    // scaled time, while the unscaled clock and the real time go on to 2.0 and all 4 frames are
    // counted. At scale 2 one frame then yields a delta of 0.5 × 2 = 1.0.
    EXPECT_DOUBLE_EQ(world().time().time(), 1.0);
    world().time().SetTimeScale(0);
    Step(2);
    EXPECT_DOUBLE_EQ(world().time().time(), 1.0);
    EXPECT_DOUBLE_EQ(world().time().deltaTime(), 0.0);
    EXPECT_DOUBLE_EQ(world().time().unscaledTime(), 2.0);
    EXPECT_DOUBLE_EQ(world().time().realtimeSinceStartup(), 2.0);
    EXPECT_EQ(world().time().frameCount(), 4u);
    world().time().SetTimeScale(2);
    Step();
    EXPECT_DOUBLE_EQ(world().time().deltaTime(), 1.0);
}

TEST_F(WorldTest, WorldEndDestroysEverythingItOwns) {
    Add(world().CreateObject("A"), "a");
    RestartWorld();
    // No Start appears because no frame ran, but OnDisable and OnDestroy are still owed to a
    // component that was enabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(World::Current(), &world());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(WorldStackTest, TheNewestWorldIsCurrentAndEndingItRestoresTheOneBefore) {
    ASSERT_EQ(World::Current(), nullptr);
    // Held by pointer so that the test can end it at a chosen moment and look at Current()
    // afterwards.
    auto outer = std::make_unique<World>();
    {
        World inner;
        EXPECT_EQ(World::Current(), &inner);
    }
    EXPECT_EQ(World::Current(), outer.get());
    outer.reset();
    EXPECT_EQ(World::Current(), nullptr);
}

// The last preferences write fails by throwing here (a string that is no UTF-8 cannot be written
// as JSON). A destructor that lets it out ends the process; the world says what failed and the
// rest of it still comes down: its objects were destroyed before, and it is no longer current.
TEST(WorldEndTest, AWorldWhoseLastWriteThrowsSaysSoAndStillEnds) {
    // The folder and the journal are declared outside the block because the ending world still
    // uses both: it saves into the one, and its component writes to the other.
    const testing::TempDir data;
    std::vector<std::string> journal;
    ::testing::internal::CaptureStderr();
    {
        WorldOptions options;
        options.dataPath = data.path().string();
        World world(options);
        world.CreateObject("A").AddComponent<Recorder>(journal, "a");
        // The bad value is accepted here; it fails only when the preferences are written as the
        // world ends.
        world.preferences().SetString("name", "\xff\xfe");
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("World: saving its preferences failed while the world ended"), std::string::npos) << said;
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(World::Current(), nullptr);
}

TEST(WorldStackDeathTest, EndingAWorldUnderANewerOneIsRefusedLoudly) {
#if !GTEST_HAS_DEATH_TEST
    GTEST_SKIP() << "this platform's test framework cannot watch a process die";
#else
    // In this style the child process runs the test binary afresh up to the death test instead of
    // going on from a bare fork, which is sturdier when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both worlds are made inside the statement, so they exist only in the child process and this
    // one keeps no current world.
    EXPECT_DEATH(
        {
            auto older = std::make_unique<World>();
            World newer;
            older.reset();
        },
        "destroyed while a newer world is still alive");
#endif
}

}  // namespace
}  // namespace engine
