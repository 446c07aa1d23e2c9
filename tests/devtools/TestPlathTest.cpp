/*
 * Clicks TestPlath's reload button against a real ScriptEngine and checks that the click destroys
 * the running engine at once, then brings it up again over later frames. The fixture registers an
 * extra service that needs three frames to initialise and adds to a shared tally, which lets the
 * tests tell one reload from two. Each test begins with the engine already up, so the tally starts
 * at one bring-up and no teardown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameBoot.h"
#include "devtools/TestPlath.h"
#include "platform/async/FrameWait.h"
#include "platform/core/Application.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "support/WorldFixture.h"

namespace veyra {
namespace {

std::string DemoContent() {
    const char* source = std::getenv("VEYRA_SOURCE_DIR");
    return (std::filesystem::path(source ? source : ".") / "content").string();
}

// A service that takes a few frames to come up, as a real one waiting on files or a device would, and
// counts how often the engine brought it up and tore it down.
struct Counts {
    int initialised = 0;
    int destroyed = 0;
};
// Kept outside the service because a reload replaces the service object, and a count held inside
// it would be lost.
Counts counts;

class SlowService : public engine::EngineService {
public:
    engine::Task<> InitializeServiceAsync(engine::CancellationToken token) override {
        // The three waits keep a reload running across frames, which leaves room for a second
        // click. The count rises only after the last of them.
        for (int i = 0; i < 3; ++i) co_await engine::NextFrame(token);
        ++counts.initialised;
    }
    void DestroyService() override { ++counts.destroyed; }
};

class TestPlathTest : public engine::testing::WorldFixture {
protected:
    TestPlathTest() {
        // The tally outlives each fixture, so it has to be reset before the engine starts.
        counts = {};
        RegisterGame();
        world().application().SetContentPath(DemoContent());
        engine::ScriptEngine::AddServiceFactory(
            [](engine::World&, const engine::EngineConfiguration&) { return std::make_unique<SlowService>(); });
        auto init = engine::ScriptEngine::InitializeAsync(world(), DemoContent());
        // A fatal ASSERT cannot be used in a constructor, so a failed start is recorded here and
        // the body still runs.
        EXPECT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 5));

        engine::GameObject& harness = world().CreateObject("DevHarness");
        button = &world().CreateObject("Reload", &harness).AddComponent<engine::Button>();
        const engine::World::ActivationGuard guard(world());  // as a scene binds fields before waking
        plath = &harness.AddComponent<TestPlath>();
        plath->loadBtn = button;
    }
    ~TestPlathTest() override {
        engine::ScriptEngine::Destroy();
        // Factories are registered on the engine class rather than on this world, so they are
        // cleared before the next test adds its own.
        engine::ScriptEngine::ClearExtraServiceFactories();
    }

    engine::Button* button = nullptr;
    TestPlath* plath = nullptr;
};

TEST_F(TestPlathTest, AClickTearsTheEngineDownAndBringsItUpAgain) {
    ASSERT_EQ(counts.initialised, 1);
    button->onClick.Invoke();
    // No frame has been stepped yet, so the teardown must happen inside the click itself.
    EXPECT_EQ(counts.destroyed, 1);
    EXPECT_FALSE(engine::ScriptEngine::Initialized());
    ASSERT_TRUE(StepUntil([&] { return !plath->reloading(); }, 5));
    EXPECT_TRUE(engine::ScriptEngine::Initialized());
    EXPECT_EQ(counts.initialised, 2);
    EXPECT_FALSE(plath->isFlag);
    EXPECT_NE(engine::ScriptEngine::GetService<engine::UIManager>(), nullptr);
    EXPECT_TRUE(log().ContainsExact("TestPlath: the script engine is up again"));
}

TEST_F(TestPlathTest, ASecondClickWhileAReloadRunsIsIgnored) {
    button->onClick.Invoke();
    // One frame is fewer than the three the service waits for, so the second click lands in the
    // middle of the reload.
    Step();
    button->onClick.Invoke();
    EXPECT_TRUE(log().ContainsExact("TestPlath: a reload is already running; the click is ignored"));
    ASSERT_TRUE(StepUntil([&] { return !plath->reloading(); }, 5));
    // One teardown and one bring-up, not two of each.
    EXPECT_EQ(counts.destroyed, 1);
    EXPECT_EQ(counts.initialised, 2);
    for (const auto& line : log().Messages(engine::LogLevel::Error)) ADD_FAILURE() << line;

    // Once it has finished, the button works again.
    button->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return !plath->reloading(); }, 5));
    // One bring-up from the fixture and one from each of the two accepted clicks.
    EXPECT_EQ(counts.initialised, 3);
}

}  // namespace
}  // namespace veyra
