/*
 * Runs the UI service against a real world, first built directly over templates made in C++, then
 * started by the script engine from a game.json on disk. The service finds or makes the "UI" root,
 * keeps a modal layer and a tap blocker as its last children, builds the declared panels and waits
 * for them to initialise. Panels note their events in the fixture's journal, and the log shows
 * what was refused. Engine services and their factories are shared by the whole process, so the
 * engine fixtures tear them down in their destructors.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "UiServiceFixture.h"
#include "platform/core/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ui/SceneTemplates.h"
#include "platform/script/ui/UiComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace engine::testing {
namespace {

class UIManagerTest : public UiServiceFixture {
protected:
    // A template "<name>" that builds one panel of type T (modal if asked) with a child "Focus".
    template <typename T>
    void AddPanelTemplate(const std::string& name, bool modal = false) {
        // The builder runs later, when the service asks for the template. That is why `modal` is
        // captured by value, and why the fixture must still be alive when a panel is built.
        templates->Add(name, [this, modal](GameObject& parent) -> GameObject& {
            GameObject& object = world().CreateObject("Built", &parent);
            T& panel = object.AddComponent<T>();
            panel.modal = modal;
            panel.journal = &journal;
            return object;
        });
    }

    // Looks only at top-level objects. A second root with this name would mean that a restart
    // added a UI beside the old one.
    static int RootsNamedUI(World& w) {
        int n = 0;
        for (GameObject* root : w.roots()) n += root->name() == UIManager::kRootName ? 1 : 0;
        return n;
    }
};

TEST_F(UIManagerTest, BuildsTheRootWithItsModalLayerAndTheDeclaredPanels) {
    AddPanelTemplate<MarkedPanel>("Panels/Marked");
    AddPanelTemplate<OtherPanel>("Panels/Other");
    // Needs three frames to initialise, so the `initialized` check below fails if the service
    // reports ready without waiting for its panels. It gets no journal, which RecordingPanel
    // allows.
    templates->Add("Panels/Slow", [this](GameObject& parent) -> GameObject& {
        GameObject& object = world().CreateObject("Slow", &parent);
        object.AddComponent<RecordingPanel>().initFrames = 3;
        return object;
    });
    UIManager& service = StartService({{"panels", {"Panels/Marked", "Panels/Other", "Panels/Slow"}}});

    GameObject* root = world().Find("/UI");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(service.Root(), root);
    EXPECT_NE(root->GetComponent<Canvas>(), nullptr);
    EXPECT_NE(root->GetComponent<EventSystem>(), nullptr);
    ASSERT_NE(service.ModalRoot(), nullptr);
    EXPECT_EQ(service.ModalRoot()->parent(), root);
    EXPECT_EQ(service.ModalRoot()->name(), "ModalUI");

    const auto panels = service.Panels();
    ASSERT_EQ(panels.size(), 3u);
    for (ManagedPanel* panel : panels) {
        EXPECT_EQ(panel->gameObject().parent(), root);
        EXPECT_EQ(panel->uiManager(), &service);
        EXPECT_TRUE(static_cast<RecordingPanel*>(panel)->initialized) << "initialised before the service reports ready";
        // Later siblings lie on top, so an ordinary panel needs a lower index than the modal
        // layer.
        EXPECT_LT(panel->gameObject().GetSiblingIndex(), service.ModalRoot()->GetSiblingIndex())
            << "modal layer on top";
    }
    EXPECT_TRUE(service.IsInitialized());
}

TEST_F(UIManagerTest, FindsPanelsByClassBaseInterfaceAndName) {
    UIManager& service = StartService();
    // Registered before the marked panel, so a lookup by base class finds it first.
    OtherPanel& other = MakePanel<OtherPanel>("Other");
    MarkedPanel& marked = MakePanel<MarkedPanel>("Marked");
    EXPECT_EQ(service.GetUI<IMarkedUI>(), nullptr) << "nothing registered yet";
    service.AddUI(other);
    service.AddUI(marked);

    EXPECT_EQ(service.GetUI<MarkedPanel>(), &marked);
    EXPECT_EQ(service.GetUI<OtherPanel>(), &other);
    EXPECT_EQ(service.GetUI<RecordingPanel>(), &other);
    EXPECT_EQ(service.GetUI<ManagedPanel>(), &other);
    EXPECT_EQ(service.GetUI<IMarkedUI>(), static_cast<IMarkedUI*>(&marked)) << "a cached 'none' is dropped on AddUI";
    EXPECT_EQ(service.GetUI<IUnusedUI>(), nullptr);
    EXPECT_EQ(service.GetUIs<RecordingPanel>().size(), 2u);
    EXPECT_EQ(service.GetUIs<IManagedUI>().size(), 2u);
    // The name is that of the panel's object, as given to MakePanel, not its class name.
    EXPECT_EQ(service.GetUI("Marked"), &marked);
    EXPECT_EQ(service.GetUI("Nobody"), nullptr);

    IMarkedUI* byRole = service.GetUI<IMarkedUI>();
    ASSERT_NE(byRole, nullptr);
    byRole->Show();
    EXPECT_TRUE(marked.Visible()) << "the interface reaches the panel's own show";

    // The result tells whether the panel was registered, so the second call returns false.
    // Afterwards a lookup by base class has to move on to the panel that is left.
    EXPECT_TRUE(service.RemoveUI(other));
    EXPECT_FALSE(service.RemoveUI(other));
    EXPECT_EQ(service.GetUI<OtherPanel>(), nullptr);
    EXPECT_EQ(service.GetUI<RecordingPanel>(), &marked);
}

TEST_F(UIManagerTest, APanelThatIsFreedIsNoLongerFound) {
    UIManager& service = StartService();
    MarkedPanel& first = MakePanel<MarkedPanel>("First");
    MarkedPanel& second = MakePanel<MarkedPanel>("Second");
    service.AddUI(first);
    service.AddUI(second);
    // Asking once before the panel goes gives the service an answer it could remember. The lookups
    // after the destruction must not hand back that freed panel.
    ASSERT_EQ(service.GetUI<IMarkedUI>(), static_cast<IMarkedUI*>(&first));
    // RemoveUI is not called: a destroyed panel has to leave the service by itself. The checks
    // wait for a frame so that the destruction is complete.
    world().Destroy(first.gameObject());
    Step();
    EXPECT_EQ(service.GetUI<MarkedPanel>(), &second) << "the next panel of the class takes over";
    EXPECT_EQ(service.GetUI<IMarkedUI>(), static_cast<IMarkedUI*>(&second));
    EXPECT_EQ(service.Panels().size(), 1u);
}

TEST_F(UIManagerTest, AModalPanelSitsUnderModalUIWhileShownAndGoesBackToItsPlace) {
    UIManager& service = StartService();
    GameObject& container = world().CreateObject("Menus", service.Root());
    // With "Before" at 0 and "After" at 2, the panel's own place is 1. A panel put back as first
    // or last child would be caught.
    world().CreateObject("Before", &container);
    RecordingPanel& panel = MakePanel<RecordingPanel>("Settings", &container, /*modal*/ true);
    panel.fadeTime = 0.1f;
    world().CreateObject("After", &container);
    RecordingPanel& second = MakePanel<RecordingPanel>("Gallery", service.Root(), /*modal*/ true);
    service.AddUI(panel);
    service.AddUI(second);
    ASSERT_EQ(panel.gameObject().GetSiblingIndex(), 1u);

    panel.Show();
    ASSERT_NE(panel.gameObject().parent(), nullptr);
    EXPECT_EQ(panel.gameObject().parent()->name(), "ModalUI");
    second.Show();
    EXPECT_EQ(second.gameObject().parent()->name(), "ModalUI");
    // Both modal panels are open: the first has index 0 in the layer and this one 1.
    EXPECT_EQ(second.gameObject().GetSiblingIndex(), 1u) << "the last one shown is on top";
    StepSeconds(0.5);

    // No frame passes between Hide and the checks: the panel returns to its old parent and index
    // at once, although its fade time is 0.1.
    panel.Hide();
    EXPECT_EQ(panel.gameObject().parent(), &container);
    EXPECT_EQ(panel.gameObject().GetSiblingIndex(), 1u);
    EXPECT_EQ(container.GetChild(2).name(), "After");
    second.Hide();
    EXPECT_EQ(second.gameObject().parent(), service.Root());
}

TEST_F(UIManagerTest, TheBlockerEatsTapsUntilEveryBlockIsReleased) {
    UIManager& service = StartService();
    GameObject& buttonObject = world().CreateObject("Button", service.Root());
    buttonObject.rectTransform().sizeDelta = {400, 200};
    buttonObject.AddComponent<Image>();
    Button& button = buttonObject.AddComponent<Button>();
    int clicks = 0;
    (void)button.onClick.AddListener([&] { ++clicks; });
    const Vec2 centre{static_cast<float>(world().screen().width()) / 2,
                      static_cast<float>(world().screen().height()) / 2};
    // Press and release fall in separate frames, so that each is processed by itself. The first
    // tap proves that the centre of the screen hits the button; without it, an unchanged count
    // later would prove nothing.
    auto tap = [&] {
        PointerAt(centre);
        PointerDown();
        Step();
        PointerUp();
        Step();
    };
    tap();
    ASSERT_EQ(clicks, 1) << "the button is reachable";

    // Blocks are counted. This call makes one and the scoped block a second; the unblock inside
    // the scope releases one, so one remains and the tap is eaten. Leaving the scope releases the
    // last, and the next tap arrives.
    service.BlockInteraction();
    {
        auto block = service.ScopedBlock();
        service.UnblockInteraction();
        tap();
        EXPECT_EQ(clicks, 1) << "still blocked by the scoped block";
    }
    tap();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(service.InteractionBlocked());

    // The count is already 0 and has to stay there. If it fell to -1, the next BlockInteraction
    // would only bring it back to 0 and the tap would go through.
    service.UnblockInteraction();
    EXPECT_TRUE(log().Contains("UnblockInteraction without a matching BlockInteraction"));
    service.BlockInteraction();
    tap();
    EXPECT_EQ(clicks, 2) << "an extra unblock does not eat a later block";
}

// Writes each request down as "template|name|found or missing|parent", so that a test can compare
// the whole sequence of calls at once.
class HookedUIManager : public UIManager {
public:
    using UIManager::UIManager;
    std::vector<std::string> requests;

protected:
    // The base method is not called, yet the panel is still built: the hook is told of a request
    // and does not carry it out.
    void OnInstantiatePrefab(const PrefabRequest& request) override {
        requests.push_back(request.templateName + "|" + request.name + "|" +
                           (request.templateExists ? "found" : "missing") + "|" +
                           (request.parent ? request.parent->name() : "none"));
    }
};

TEST_F(UIManagerTest, InstantiatesTemplatesThroughOneHookedPlace) {
    AddPanelTemplate<MarkedPanel>("Panels/Marked");
    EngineConfiguration config;
    // StartService hands out a plain UIManager, so the subclass is built by hand. The templates
    // move into it, which leaves `pendingTemplates` null.
    HookedUIManager service(world(), config, std::move(pendingTemplates));
    auto init = service.InitializeServiceAsync({});
    // No panels are declared in this configuration, so there is nothing to wait for and the task
    // has succeeded before a single frame is stepped.
    ASSERT_TRUE(init.IsSucceeded());

    GameObject* made = service.InstantiatePrefab("Panels/Marked", "Quiz");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Quiz");
    EXPECT_EQ(made->parent(), service.Root());
    EXPECT_EQ(service.GetUI<IMarkedUI>(), static_cast<IMarkedUI*>(made->GetComponent<MarkedPanel>())) << "registered";
    // With three children, the new panel is at 0, the modal layer at 1 and the blocker at 2, and 1
    // + 2 equals the count of 3. A panel simply appended to the root would end up above both and
    // break this.
    EXPECT_EQ(service.ModalRoot()->GetSiblingIndex() + 2, service.Root()->childCount())
        << "modal layer, then blocker, stay last";
    Step();
    EXPECT_TRUE(made->GetComponent<MarkedPanel>()->initialized) << "a panel made after start is initialised too";

    log().Clear();
    // The hook also hears of requests that fail: an unknown template and an empty name are both
    // recorded as "missing" before null comes back.
    EXPECT_EQ(service.InstantiatePrefab("Panels/Nothing", "Ghost"), nullptr);
    EXPECT_EQ(service.InstantiatePrefab("", "Blank"), nullptr);
    EXPECT_EQ(service.requests, (std::vector<std::string>{"Panels/Marked|Quiz|found|UI",
                                                          "Panels/Nothing|Ghost|missing|UI", "|Blank|missing|UI"}));
    EXPECT_TRUE(log().ContainsExact("UI: cannot instantiate 'Ghost': the template 'Panels/Nothing' does not exist"));
    service.DestroyService();
}

TEST_F(UIManagerTest, APanelThatFailsToInitialiseIsLoggedAndTheRestGoOn) {
    // This panel is built properly but throws during its initialisation; the text of the exception
    // becomes the end of the logged line. "Panels/Missing" fails earlier, because no template of
    // that name was added.
    templates->Add("Panels/Broken", [this](GameObject& parent) -> GameObject& {
        GameObject& object = world().CreateObject("Broken", &parent);
        object.AddComponent<RecordingPanel>().failInit = true;
        return object;
    });
    AddPanelTemplate<OtherPanel>("Panels/Other");
    UIManager& service = StartService({{"panels", {"Panels/Broken", "Panels/Missing", "Panels/Other"}}});
    EXPECT_TRUE(log().ContainsExact("UI: the panel '/UI/Broken' failed to initialise: no pictures"));
    EXPECT_TRUE(log().ContainsExact("UI: the panel 'Panels/Missing' of game.json /ui/panels was not created"));
    EXPECT_TRUE(service.GetUI<OtherPanel>()->initialized);
    // "Broken" still counts, since its object exists and only its initialisation failed. "Missing"
    // was never made.
    EXPECT_EQ(service.Panels().size(), 2u);
}

TEST_F(UIManagerTest, ReadsItsSettingsAndNamesTheJsonPathOfEveryMistake) {
    {
        UIManager& service =
            StartService({{"defaultFadeTime", 0.75}, {"referenceResolution", {1920, 1080}}, {"matchWidthOrHeight", 1}});
        EXPECT_EQ(service.settings().defaultFadeTime, 0.75f);
        // Follows one panel through the three sources of its fade time: the engine default while
        // no service knows it, then the service's 0.75 once it is added, and finally its own 0.2,
        // which wins over both.
        RecordingPanel& panel = MakePanel<RecordingPanel>("Panel");
        EXPECT_EQ(panel.FadeTime(), ManagedPanel::kDefaultFadeTime) << "not registered: the engine default";
        service.AddUI(panel);
        EXPECT_EQ(panel.FadeTime(), 0.75f);
        panel.fadeTime = 0.2f;
        EXPECT_EQ(panel.FadeTime(), 0.2f);
        EXPECT_EQ(service.Root()->GetComponent<Canvas>()->referenceResolution.x, 1920.0f);
        EXPECT_FALSE(log().HasErrors());
    }
    const std::pair<nlohmann::json, const char*> cases[] = {
        {{{"defaultFadeTime", "slow"}}, "game.json: /ui/defaultFadeTime must be a number of seconds, 0 or more"},
        {{{"defaultFadeTime", -1}}, "game.json: /ui/defaultFadeTime must be a number of seconds, 0 or more"},
        {{{"panels", "Title"}}, "game.json: /ui/panels must be an array of scene names"},
        {{{"panels", {"Title", 3}}}, "game.json: /ui/panels/1 must be a non-empty string"},
        {{{"referenceResolution", {1920}}},
         "game.json: /ui/referenceResolution must be [width, height] with both above 0"},
        {{{"matchWidthOrHeight", 2}}, "game.json: /ui/matchWidthOrHeight must be a number from 0 to 1"},
    };
    // Pairs each faulty section with the exact message it must cause. The first two expect the
    // same text, so without clearing the log the second could pass on the first one's message.
    for (const auto& [section, message] : cases) {
        log().Clear();
        EngineConfiguration config;
        config.json["ui"] = section;
        // Constructing the service is enough to read and check the section; InitializeServiceAsync
        // is not called here.
        UIManager service(world(), config);
        EXPECT_TRUE(log().ContainsExact(message)) << section.dump();
        // A refused value leaves the default in place, and a mistake in another setting does not
        // disturb this one.
        EXPECT_EQ(service.settings().defaultFadeTime, ManagedPanel::kDefaultFadeTime) << section.dump();
    }
    log().Clear();
    EngineConfiguration notAnObject;
    // Here the whole section has the wrong type, so one message covers it instead of one per
    // setting.
    notAnObject.json["ui"] = 5;
    UIManager service(world(), notAnObject);
    EXPECT_TRUE(log().ContainsExact("game.json: /ui must be an object; the UI service uses its defaults"));
}

// Through the script engine, as the game starts it: the panels named in game.json are there once
// the engine is initialised, and a reload leaves one UI behind.
class UIManagerEngineTest : public UIManagerTest {
protected:
    // The configuration file and the service factory must both be in place before Initialise,
    // because the engine reads the one and calls the other while it starts.
    UIManagerEngineTest() {
        content = dataPath() / "content";
        std::filesystem::create_directories(content);
        std::ofstream(content / "game.json") << R"({"ui": {"panels": ["Panels/Title"]}})";
        ScriptEngine::AddServiceFactory([this](World& w, const EngineConfiguration& config) {
            auto code = std::make_unique<CodeTemplates>();
            code->Add("Panels/Title", [&w, this](GameObject& parent) -> GameObject& {
                GameObject& object = w.CreateObject("Title", &parent);
                object.AddComponent<MarkedPanel>().journal = &journal;
                return object;
            });
            return std::make_unique<UIManager>(w, config, std::move(code));
        });
    }
    // The order matters: the running service goes first, while the world and the journal its
    // panels write to still exist. The factory holds `this`, so if it stayed registered, a later
    // engine start would call into a destroyed fixture.
    ~UIManagerEngineTest() override {
        ScriptEngine::Destroy();
        ScriptEngine::ClearExtraServiceFactories();
    }
    // A failed ASSERT leaves only this helper and not the test that called it, so the tests check
    // the service pointer again themselves.
    void Initialise() {
        auto init = ScriptEngine::InitializeAsync(world(), content.string());
        ASSERT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 2));
        // A completed task may also have failed, so success is checked separately.
        ASSERT_TRUE(ScriptEngine::Initialized());
    }
    std::filesystem::path content;
};

TEST_F(UIManagerEngineTest, DeclaredPanelsExistOnceTheEngineIsInitialisedAndAReloadLeavesOneUI) {
    // The second round is the reload: same world, new engine, new service.
    for (int round = 0; round < 2; ++round) {
        // Emptied each round, so that exactly one "Title:init" has to appear per start. A panel
        // initialised twice, or one left over from the first round, would add to it.
        journal.clear();
        Initialise();
        auto* service = ScriptEngine::GetService<UIManager>();
        ASSERT_NE(service, nullptr);
        auto* title = service->GetUI<IMarkedUI>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(journal, std::vector<std::string>{"Title:init"});
        title->Show();
        // The first round ends in Destroy without a step of its own, so the roots and event
        // systems are counted only after a frame has passed.
        Step();
        EXPECT_EQ(RootsNamedUI(world()), 1) << "round " << round;
        EXPECT_EQ(world().FindObjectsOfType<EventSystem>().size(), 1u);
        ScriptEngine::Destroy();
    }
    Step();
    EXPECT_EQ(RootsNamedUI(world()), 0) << "what the service made goes with it";
}

// Sets up a root and a panel that existed before the service, to tell apart what it made and what
// it only used. On shutdown the first kind is destroyed and the second is left or handed back.
TEST_F(UIManagerEngineTest, KeepsARootItFindsAndPutsOthersPanelsBack) {
    GameObject& root = world().CreateObject("UI");
    root.AddComponent<Canvas>();
    // The holder lies outside the UI root, so a panel that merely stayed under the root could not
    // pass for one that was put back.
    GameObject& holder = world().CreateObject("Holder");
    RecordingPanel& foreign = MakePanel<RecordingPanel>("Foreign", &holder, /*modal*/ true);
    Initialise();
    auto* service = ScriptEngine::GetService<UIManager>();
    ASSERT_EQ(service->Root(), &root);
    service->AddUI(foreign);
    foreign.Show();
    ASSERT_EQ(foreign.gameObject().parent()->name(), "ModalUI");

    // The foreign panel is still shown and sits in the modal layer at this moment. It has to be
    // moved out before that layer is destroyed, or it would be destroyed along with it.
    ScriptEngine::Destroy();
    Step();
    EXPECT_EQ(world().Find("/UI"), &root) << "not the service's to destroy";
    EXPECT_EQ(root.Find("ModalUI"), nullptr);
    EXPECT_EQ(root.Find("Title"), nullptr) << "the panels it made are gone";
    EXPECT_EQ(foreign.gameObject().parent(), &holder) << "another's panel is put back, not destroyed";
    EXPECT_EQ(foreign.uiManager(), nullptr);
}

// The default path: game.json names scene files, which the scene loader builds with the panel's
// designer fields.
class UIManagerSceneTest : public WorldFixture {
protected:
    UIManagerSceneTest() {
        RegisterPlatformComponents(registry);
        RegisterUiServiceComponents(registry);
        // Registered with no fields of its own: `modal`, `fadeTime` and `focusObject` in the scene
        // file are understood because the entry inherits those of ManagedPanel.
        registry.Register<MarkedPanel>("MarkedPanel").Inherit<ManagedPanel>();
        content = dataPath() / "content";
        std::filesystem::create_directories(content / "scenes" / "Panels");
        std::ofstream(content / "game.json") << R"({"ui": {"panels": ["Panels/Title", "Panels/Broken"]}})";
        std::ofstream(content / "scenes" / "Panels" / "Title.json") << R"({"objects": [{
            "name": "Title",
            "components": [{"type": "MarkedPanel", "modal": true, "fadeTime": 0.5, "focusObject": "Title/Start"}],
            "children": [{"name": "Start", "components": [{"type": "Image"}, {"type": "Button"}]}]
        }]})";
        // Valid JSON with a wrong value in a single field. That is enough for the whole file to
        // produce no panel.
        std::ofstream(content / "scenes" / "Panels" / "Broken.json") << R"({"objects": [{
            "name": "Broken", "components": [{"type": "MarkedPanel", "fadeTime": "slow"}]
        }]})";
        ScriptEngine::AddServiceFactory([this](World& w, const EngineConfiguration& config) {
            return std::make_unique<UIManager>(w, config,
                                               std::make_unique<SceneTemplates>(config.contentPath, registry));
        });
    }
    // Runs before the registry and the world are destroyed, so the engine is shut down while both
    // exist, and the factory that captured `this` is dropped.
    ~UIManagerSceneTest() override {
        ScriptEngine::Destroy();
        ScriptEngine::ClearExtraServiceFactories();
    }

    ComponentRegistry registry;
    std::filesystem::path content;
};

TEST_F(UIManagerSceneTest, PanelsNamedInGameJsonAreBuiltFromTheirSceneFiles) {
    auto init = ScriptEngine::InitializeAsync(world(), content.string());
    ASSERT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 2));
    ASSERT_TRUE(ScriptEngine::Initialized());
    auto* service = ScriptEngine::GetService<UIManager>();
    ASSERT_NE(service, nullptr);
    auto* title = service->GetUI<MarkedPanel>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->gameObject().parent(), service->Root());
    EXPECT_TRUE(title->modal);
    // The 0.5 comes from the scene file and counts as the panel's own value, so the service's
    // default does not apply.
    EXPECT_EQ(title->FadeTime(), 0.5f);
    GameObject* start = title->gameObject().Find("Start");
    ASSERT_NE(start, nullptr);
    // The file gives the path "Title/Start" as text. By now it has been resolved to the child
    // object, which is declared after the component that refers to it.
    EXPECT_EQ(title->focusObject.get(), start);
    EXPECT_EQ(title->canvasGroup().alpha, 0.0f) << "hidden on start";

    title->Show();
    EXPECT_EQ(title->gameObject().parent()->name(), "ModalUI");
    // Showing the panel also selects its focus object. If there is no current event system the
    // left side is null and the check fails instead of crashing, as `start` is known not to be
    // null.
    EXPECT_EQ(EventSystem::current() ? EventSystem::current()->currentSelectedGameObject() : nullptr, start);

    EXPECT_EQ(service->Panels().size(), 1u) << "the broken file made nothing";
    // The path leads to the field inside Broken.json, while the next message names the entry in
    // game.json that asked for the file; both are needed to trace the fault.
    EXPECT_TRUE(log().Contains("/objects/0/components/0/fadeTime: expected a number of seconds, 0 or more"));
    EXPECT_TRUE(log().ContainsExact("UI: the panel 'Panels/Broken' of game.json /ui/panels was not created"));
}

}  // namespace
}  // namespace engine::testing
