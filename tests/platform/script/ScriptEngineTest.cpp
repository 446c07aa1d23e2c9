/*
 * Takes the static ScriptEngine through start, notification, failure and teardown, with a
 * game.json written below the fixture's data path. Services made by the registered factories
 * append lines to a journal, and the order of those lines shows when each was initialised and
 * destroyed. InitializeAsync returns a task that goes on as the fixture steps frames, so tests
 * step until it completes before they look at the result. Because the engine's state is static,
 * the fixture's destructor takes the engine down and clears the factories, which would otherwise
 * reach into the next test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/async/FrameWait.h"
#include "platform/script/ScriptEngine.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

struct Journal {
    std::vector<std::string> lines;
};

class RecordingService : public EngineService {
public:
    // Keeps a reference to the journal, which must therefore outlive the service.
    RecordingService(Journal& journal, std::string name, int initFrames)
        : journal_(journal), name_(std::move(name)), initFrames_(initFrames) {}

    Task<> InitializeServiceAsync(CancellationToken token) override {
        journal_.lines.push_back(name_ + ".init");
        // With 2 the service gives up control twice between its two lines; with 0 the loop is
        // skipped and both lines are written without a wait.
        for (int i = 0; i < initFrames_; ++i) co_await NextFrame(token);
        journal_.lines.push_back(name_ + ".ready");
    }
    void DestroyService() override { journal_.lines.push_back(name_ + ".destroy"); }

private:
    Journal& journal_;
    std::string name_;
    int initFrames_;
};

// Behaves like its base but is a type of its own, so that a lookup by type can tell the two apart.
class OtherService : public RecordingService {
    using RecordingService::RecordingService;
};

// The fixture is itself the journal, so the services can be handed the fixture and tests can read
// the lines directly.
class ScriptEngineTest : public Journal, public testing::WorldFixture {
protected:
    ScriptEngineTest() {
        content = dataPath() / "content";
        std::filesystem::create_directories(content);
        std::ofstream(content / "game.json")
            << R"({"title": "Test", "scripts": {"titleScript": "Title", "startGameScript": "Start"}})";
        // The factories capture the fixture, so they must be cleared before it is gone.
        ScriptEngine::AddServiceFactory([this](World&, const EngineConfiguration&) {
            return std::make_unique<RecordingService>(*this, "first", 2);
        });
        ScriptEngine::AddServiceFactory(
            [this](World&, const EngineConfiguration&) { return std::make_unique<OtherService>(*this, "second", 0); });
    }
    ~ScriptEngineTest() override {
        // Runs while the journal still exists, since the services write a line when they are
        // destroyed.
        ScriptEngine::Destroy();
        ScriptEngine::ClearExtraServiceFactories();
    }
    std::filesystem::path content;
};

TEST_F(ScriptEngineTest, InitialisesServicesInOrderThenNotifies) {
    int finished = 0;
    const auto id = ScriptEngine::AddInitializationFinishedListener([&] { ++finished; });
    auto task = ScriptEngine::InitializeAsync(world(), content.string());
    // True before any frame is stepped: the first service is already waiting for its frames.
    EXPECT_TRUE(ScriptEngine::Initializing());
    EXPECT_FALSE(ScriptEngine::Initialized());
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 1));
    EXPECT_TRUE(ScriptEngine::Initialized());
    EXPECT_EQ(finished, 1);
    // The first service waits two frames, yet the second starts only after it is ready: they are
    // initialised one after another, not side by side.
    EXPECT_EQ(lines, (std::vector<std::string>{"first.init", "first.ready", "second.init", "second.ready"}));
    EXPECT_EQ(ScriptEngine::Configuration().titleScript, "Title");
    EXPECT_EQ(ScriptEngine::Configuration().startGameScript, "Start");
    ScriptEngine::RemoveInitializationFinishedListener(id);
}

TEST_F(ScriptEngineTest, AListenerRemovedByAnEarlierOneIsNotCalled) {
    int secondCalls = 0;
    // Declared ahead of both listeners because the first one captures it by reference. Its real
    // value is filled in below and read only when the initialisation finishes.
    ScriptEngine::ListenerId second = 0;
    const auto first = ScriptEngine::AddInitializationFinishedListener(
        [&] { ScriptEngine::RemoveInitializationFinishedListener(second); });
    second = ScriptEngine::AddInitializationFinishedListener([&] { ++secondCalls; });
    auto task = ScriptEngine::InitializeAsync(world(), content.string());
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 1));
    EXPECT_EQ(secondCalls, 0);
    ScriptEngine::RemoveInitializationFinishedListener(first);
}

class FailingService : public EngineService {
public:
    Task<> InitializeServiceAsync(CancellationToken) override {
        // Waiting a frame first makes the exception come from a resumed coroutine and not from the
        // call that started it.
        co_await NextFrame();
        throw std::runtime_error("no sound card");
    }
};

TEST_F(ScriptEngineTest, AServiceThatFailsToInitialiseIsReportedAndTheRestGoOn) {
    ScriptEngine::AddServiceFactory(
        [](World&, const EngineConfiguration&) { return std::make_unique<FailingService>(); });
    auto task = ScriptEngine::InitializeAsync(world(), content.string());
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 1));
    EXPECT_TRUE(ScriptEngine::Initialized());
    EXPECT_FALSE(ScriptEngine::Initializing());
    // The log line names the service's class and carries the text of its exception.
    EXPECT_TRUE(log().Contains("FailingService failed to initialise: no sound card"));
}

TEST_F(ScriptEngineTest, ServicesAreFoundByTypeAndByBase) {
    auto task = ScriptEngine::InitializeAsync(world(), content.string());
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 1));
    auto* other = ScriptEngine::GetService<OtherService>();
    ASSERT_NE(other, nullptr);
    // Both services match this type, since one derives from the other; the one whose type is
    // exactly this must be returned.
    auto* recording = ScriptEngine::GetService<RecordingService>();
    ASSERT_NE(recording, nullptr);
    EXPECT_NE(static_cast<EngineService*>(recording), static_cast<EngineService*>(other)) << "exact type first";
}

TEST_F(ScriptEngineTest, InitialiseAfterDestroyWorksAgain) {
    for (int round = 0; round < 2; ++round) {
        // Emptied for each round, so that the last line checked below belongs to this round's
        // teardown.
        lines.clear();
        auto task = ScriptEngine::InitializeAsync(world(), content.string());
        ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 1));
        EXPECT_TRUE(ScriptEngine::Initialized());
        ScriptEngine::Destroy();
        EXPECT_FALSE(ScriptEngine::Initialized());
        EXPECT_EQ(ScriptEngine::GetService<RecordingService>(), nullptr);
        EXPECT_EQ(lines.back(), "first.destroy") << "torn down in reverse order";
    }
}

TEST_F(ScriptEngineTest, DestroyWhileInitialisingStopsTheInitialisation) {
    int finished = 0;
    ScriptEngine::AddInitializationFinishedListener([&] { ++finished; });
    auto task = ScriptEngine::InitializeAsync(world(), content.string());
    // Comes while the first service still waits for its two frames.
    ScriptEngine::Destroy();
    // Five frames are more than the two waited for, so an initialisation that still ran would have
    // moved on by now.
    Step(5);
    EXPECT_FALSE(ScriptEngine::Initialized());
    EXPECT_FALSE(ScriptEngine::Initializing());
    EXPECT_EQ(finished, 0);
}

TEST_F(ScriptEngineTest, UnreadableConfigurationLeavesTheEngineDown) {
    // Each message is a part of the expected log line. 1e999 is beyond the range of a double,
    // which ends near 1.8e308. The two long texts nest 50000 and 20000 levels, once from the top
    // and once below an object member, and both must be stopped at 512.
    const std::pair<std::string, const char*> cases[] = {
        {"{", "not valid JSON"},
        {R"({"title": "T", "variables": {"x": 1e999}})", "game.json: not valid JSON: number overflow parsing '1e999'"},
        {std::string(50000, '[') + std::string(50000, ']'),
         "game.json: not valid JSON: nested more than 512 levels deep"},
        {"{\"a\":" + std::string(20000, '[') + std::string(20000, ']') + "}", "nested more than 512 levels deep"},
        {"[]", "the top level must be an object"},
        {R"({"scripts": {"titleScript": 3}})", "/scripts/titleScript must be a string"},
    };
    for (const auto& [text, message] : cases) {
        // Opening the file truncates it, so nothing of the case before remains.
        std::ofstream(content / "game.json") << text;
        // Without this, a line logged for an earlier case could satisfy the check for a later one.
        log().Clear();
        auto task = ScriptEngine::InitializeAsync(world(), content.string());
        Step();
        EXPECT_FALSE(ScriptEngine::Initialized()) << text;
        EXPECT_TRUE(log().Contains(message)) << text;
    }
}

}  // namespace
}  // namespace engine
