/*
 * Drives an InputManager built from a small JSON configuration: tests queue keys, pointer presses
 * and the back key, step the test world, and read the samplers back. Queued input reaches a
 * sampler when a frame runs, so the usual order is queue, step, assert. State checks look at the
 * current frame, while a Journal attached to a sampler keeps its notifications over many frames.
 * The manager samples through an object in the world, so the fixture shuts the service down while
 * that world still exists.
 */
#include <gtest/gtest.h>

#include "platform/script/input/InputManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

// Every notification of one sampler, in order, so a test asserts the whole story in one line.
struct Journal {
    std::vector<std::string> lines;
    // The listeners capture this journal by address, so it has to stay in place for as long as the
    // sampler can still notify.
    void Watch(InputSampler& sampler) {
        sampler.onStart.AddListener([this] { lines.push_back("start"); });
        sampler.onValueChanged.AddListener([this](bool active) { lines.push_back(active ? "on" : "off"); });
        // The cast drops the fraction, which suits the whole values -1, 0 and 1 that keys give;
        // 0.5 would be written as "axis 0".
        sampler.onAxisChanged.AddListener(
            [this](float v) { lines.push_back("axis " + std::to_string(static_cast<int>(v))); });
        sampler.onEnd.AddListener([this] { lines.push_back("end"); });
    }
};

class InputManagerTest : public testing::WorldFixture {
protected:
    // One binding for each kind of source: several keys plus the pointer, a positive and negative
    // key pair, and the back key.
    static constexpr const char* kBindings = R"({"input": {"bindings": {
        "Continue": {"keys": ["Space", "Return"], "pointer": true},
        "Page": {"keys": ["Right"], "negativeKeys": ["Left"]},
        "MovieGalleryCancel": {"keys": ["Escape"], "back": true}
    }}})";

    InputManagerTest() : input(Make(kBindings)) {}
    // Runs before the members and the base class with the world are torn down, so the journal is
    // still alive if shutting down notifies. One test has already destroyed the service by then,
    // so a second DestroyService call has to be harmless.
    ~InputManagerTest() override { input->DestroyService(); }

    // The initialization task is not awaited, yet callers look up samplers straight away, so
    // initialization has to finish inside the call.
    std::unique_ptr<InputManager> Make(const std::string& gameJson) {
        EngineConfiguration config;
        config.json = nlohmann::json::parse(gameJson);
        auto service = std::make_unique<InputManager>(world(), config);
        service->InitializeServiceAsync({}).Forget();
        return service;
    }
    InputSampler& Sampler(const std::string& name) {
        InputSampler* sampler = input->GetSampler(name);
        EXPECT_NE(sampler, nullptr) << name;
        return *sampler;
    }

    std::unique_ptr<InputManager> input;
    Journal journal;
};

TEST_F(InputManagerTest, AKeyHeldIsActiveAndItsReleaseEndsTheInput) {
    InputSampler& go = Sampler("Continue");
    journal.Watch(go);
    world().input().QueueKeyDown(KeyCode::Return);
    Step();
    EXPECT_TRUE(go.IsActive());
    EXPECT_TRUE(go.StartedThisFrame());
    // No new key event is queued here: a held key stays active until its release, while
    // StartedThisFrame holds for the first frame alone.
    Step(3);
    EXPECT_TRUE(go.IsActive());
    EXPECT_FALSE(go.StartedThisFrame());
    world().input().QueueKeyUp(KeyCode::Return);
    Step();
    EXPECT_FALSE(go.IsActive());
    EXPECT_TRUE(go.EndedThisFrame());
    // The three extra frames add no lines, because notifications mark changes. The end comes last,
    // after the value has gone back to zero.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"start", "on", "axis 1", "off", "axis 0", "end"}));
}

TEST_F(InputManagerTest, ATapWithinOneFrameIsActiveForThatFrame) {
    InputSampler& go = Sampler("Continue");
    // The key goes down and up around a single frame, and the sampler must still show it for that
    // frame. No Step is needed before the check because PressKey runs the frame itself.
    PressKey(KeyCode::Space);
    EXPECT_TRUE(go.IsActive());
    Step();
    EXPECT_FALSE(go.IsActive());
    EXPECT_TRUE(go.EndedThisFrame());
    PressKey(KeyCode::A);
    EXPECT_FALSE(go.IsActive()) << "an unbound key";
}

TEST_F(InputManagerTest, NegativeKeysGiveTheSignedValuePagingReads) {
    InputSampler& page = Sampler("Page");
    journal.Watch(page);
    PressKey(KeyCode::LeftArrow);
    EXPECT_EQ(page.Value(), -1.0f);
    // Lets the first press end, so the right arrow starts a new input. Without this frame the
    // journal would not show two complete start-to-end rounds.
    Step();
    PressKey(KeyCode::RightArrow);
    EXPECT_EQ(page.Value(), 1.0f);
    Step();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"start", "on", "axis -1", "off", "axis 0", "end", "start", "on",
                                                       "axis 1", "off", "axis 0", "end"}));
}

TEST_F(InputManagerTest, ThePointerCountsUnlessThePressLandsOnUi) {
    GameObject& canvas = world().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    world().CreateObject("EventSystem").AddComponent<EventSystem>();
    GameObject& button = world().CreateObject("Button", &canvas);
    RectTransform& rt = button.rectTransform();
    // With anchors and pivot at the corner and a size of 200 by 100, the button covers 0 to 200 by
    // 0 to 100: (50, 50) lies on it and (800, 600) does not.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.sizeDelta = {200, 100};
    button.AddComponent<Image>();
    button.AddComponent<Button>();
    InputSampler& go = Sampler("Continue");

    PointerAt({50, 50});
    PointerDown();
    Step();
    EXPECT_FALSE(go.IsActive()) << "pressed on the button";
    PointerAt({800, 600});
    Step();
    EXPECT_FALSE(go.IsActive()) << "the whole press is the button's, even when it slides off";
    PointerUp();
    Step();
    // The press never became input for this sampler, so letting go must not report an end.
    EXPECT_FALSE(go.EndedThisFrame());

    // The pointer is still at (800, 600), so this press begins away from the button.
    PointerDown();
    Step();
    EXPECT_TRUE(go.IsActive()) << "pressed on the scene";
    PointerUp();
    Step();
    EXPECT_TRUE(go.EndedThisFrame());
}

TEST_F(InputManagerTest, TheBackKeyIsOneFrameOfInput) {
    InputSampler& cancel = Sampler("MovieGalleryCancel");
    int ends = 0;
    cancel.onEnd.AddListener([&] { ++ends; });
    input->PressBackKey();
    EXPECT_FALSE(cancel.IsActive()) << "delivered with the next frame";
    Step();
    EXPECT_TRUE(cancel.IsActive());
    EXPECT_FALSE(Sampler("Continue").IsActive()) << "not bound to back";
    Step();
    EXPECT_FALSE(cancel.IsActive());
    EXPECT_EQ(ends, 1);
}

TEST_F(InputManagerTest, NoInputIsProcessedWhileTheFlagIsOffOrTheSamplerDisabled) {
    InputSampler& go = Sampler("Continue");
    journal.Watch(go);
    world().input().QueueKeyDown(KeyCode::Space);
    Step();
    input->SetProcessInput(false);
    EXPECT_FALSE(input->ProcessInput());
    // Switching off takes effect at once, with no frame in between, although Space is still down.
    EXPECT_FALSE(go.IsActive());
    Step(2);
    EXPECT_FALSE(go.IsActive());
    // Space is let go while processing is off, so that no held key is left to make the sampler
    // active once the flag is back on.
    world().input().QueueKeyUp(KeyCode::Space);
    PressKey(KeyCode::Return);
    EXPECT_FALSE(go.IsActive());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"start", "on", "axis 1", "off", "axis 0"}))
        << "switched off, not let go: no end of input";

    input->SetProcessInput(true);
    // The manager's flag is on again here, so this shows that disabling one sampler is enough by
    // itself to block its key.
    go.SetEnabled(false);
    PressKey(KeyCode::Return);
    EXPECT_FALSE(go.IsActive());
    go.SetEnabled(true);
    PressKey(KeyCode::Return);
    EXPECT_TRUE(go.IsActive());
}

TEST_F(InputManagerTest, BindingsComeFromTheConfigurationOrTheDefaults) {
    EXPECT_EQ(input->GetSampler("Skip"), nullptr) << "configured bindings replace the defaults";
    EXPECT_EQ(input->samplers().size(), 3u);

    // An empty object has no input section, so this second manager falls back to the default
    // bindings.
    auto defaults = Make("{}");
    for (const char* name : {"Continue", "Page", "Skip", "Cancel", "CustomCancel", "MovieGalleryCancel", "Rollback"})
        EXPECT_NE(defaults->GetSampler(name), nullptr) << name;
    defaults->DestroyService();

    // Each mistake is logged with its JSON path and reading goes on. One unknown key name drops
    // the whole Page binding, although "Right" is valid, while the correct Continue binding
    // survives.
    auto bad = Make(R"({"input": {"processInput": "yes", "bindings": {
        "Page": {"keys": ["Right", "Sideways"]}, "Skip": {"pointer": 1}, "Continue": {"keys": ["Space"]}}}})");
    EXPECT_TRUE(log().Contains("game.json: /input/bindings/Page/keys/1 must be a key name; \"Sideways\" is not one"));
    EXPECT_TRUE(log().Contains("game.json: /input/bindings/Skip/pointer must be true or false"));
    EXPECT_TRUE(log().Contains("game.json: /input/processInput must be true or false"));
    EXPECT_EQ(bad->GetSampler("Page"), nullptr);
    EXPECT_NE(bad->GetSampler("Continue"), nullptr);
    bad->DestroyService();
}

TEST_F(InputManagerTest, DestroyRemovesTheSamplingObject) {
    ASSERT_NE(world().Find("/InputManager"), nullptr);
    input->DestroyService();
    // The object is looked up after a frame has run, so a removal deferred to the end of the frame
    // also passes.
    Step();
    EXPECT_EQ(world().Find("/InputManager"), nullptr);
}

}  // namespace
}  // namespace engine
