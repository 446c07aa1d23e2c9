/*
 * Checks how scene JSON becomes live objects, and what happens to the world when it cannot. Scenes
 * come from the copied data folder, from files a test writes, or from JSON parsed in place, and go
 * through Instantiate, LoadScene or one of the check calls. Results are read back three ways: the
 * object tree, the Recorder journal for callback order, and the log for errors. Step runs frames
 * where a test needs deferred work to finish.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SceneFixture.h"
#include "platform/core/World.h"
#include "platform/scene/ContentAssetResolver.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace engine::testing {
namespace {

using Json = nlohmann::json;
using Strings = std::vector<std::string>;

// Keeps the input order, so comparing the result with a list also checks the order of siblings or
// roots.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (const auto* o : objects) out.push_back(o->name());
    return out;
}

// Runs a function in its Update, once.
class FrameAction : public Component {
public:
    std::function<void()> action;

protected:
    void Update() override {
        // The exchange empties the member before the call, so later frames find nothing to run,
        // and the function stays alive in a local while it executes.
        if (auto run = std::exchange(action, nullptr)) run();
    }
};

class SceneLoaderTest : public SceneFixture {};

// Loads one large scene and checks the parts in file order, ending with the journal. Pointers and
// sizes that later lines depend on use ASSERT, which stops the test there instead of dereferencing
// null or indexing past the end.
TEST_F(SceneLoaderTest, BuildsWhatTheFileSays) {
    const SceneLoadResult result = loader->Instantiate(world(), SceneSource::Named("Showcase"));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(Names(result.roots), (Strings{"Main Camera", "UI"}));
    // The world's roots must equal the returned ones. Any helper object left over from building
    // would show up here as an extra name.
    EXPECT_EQ(Names(world().roots()), (Strings{"Main Camera", "UI"})) << "the build holder is gone";
    EXPECT_FALSE(log().HasErrors());

    GameObject& cameraObject = *world().Find("/Main Camera");
    EXPECT_EQ(cameraObject.transform().localPosition, (Vec3{0, 1, -10}));
    EXPECT_EQ(cameraObject.transform().localEulerAngles, (Vec3{0, 0, 15}));
    EXPECT_EQ(cameraObject.transform().localScale, (Vec3{2, 2, 1}));
    auto* camera = cameraObject.GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->rect, (Rect{0, 0, 1, 0.5f}));
    EXPECT_EQ(camera->orthographicSize, 3);
    EXPECT_EQ(camera->depth, 2);
    EXPECT_EQ(camera->backgroundColor, (Color{16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1}));

    GameObject& ui = *world().Find("/UI");
    auto* canvas = ui.GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera);
    // Compared by address with the camera found above: the reference has to reach the live
    // component in this world, not merely one with equal values.
    EXPECT_EQ(canvas->worldCamera.get(), camera);
    EXPECT_EQ(canvas->sortingOrder, 4);
    EXPECT_EQ(canvas->referenceResolution, (Vec2{1920, 1080}));
    EXPECT_EQ(canvas->matchWidthOrHeight, 0.5f);
    EXPECT_EQ(ui.GetComponent<EventSystem>()->dragThreshold, 12);

    GameObject& panel = *world().Find("/UI/Panel");
    const RectTransform& rect = panel.rectTransform();
    EXPECT_EQ(rect.anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(rect.anchorMax, (Vec2{1, 1}));
    EXPECT_EQ(rect.anchoredPosition, (Vec2{5, -5}));
    EXPECT_EQ(rect.sizeDelta, (Vec2{-20, -40}));
    EXPECT_EQ(rect.pivot, (Vec2{0, 1}));
    auto* group = panel.GetComponent<CanvasGroup>();
    EXPECT_EQ(group->alpha, 0.25f);
    EXPECT_FALSE(group->interactable);
    EXPECT_TRUE(group->ignoreParentGroups);
    auto* image = panel.GetComponent<Image>();
    EXPECT_EQ(image->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_FALSE(image->raycastTarget);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->rect(), (Rect{0, 0, 4, 2})) << "a sprite covers the whole picture";
    EXPECT_EQ(image->sprite->texture()->width(), 4);
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_EQ(image->fillMethod, FillMethod::Horizontal);
    EXPECT_EQ(image->fillOrigin, 1);
    EXPECT_FALSE(image->fillClockwise);
    EXPECT_EQ(image->fillAmount(), 1) << "set through the clamping setter";
    ASSERT_NE(image->material, nullptr);
    EXPECT_EQ(image->material->shaderName(), "UI/RGBShift");
    EXPECT_EQ(image->material->GetFloat("_R_Offset_X"), 0.25f);
    auto* animator = panel.GetComponent<Animator>();
    EXPECT_EQ(animator->speed, 2);
    ASSERT_EQ(animator->states().size(), 2u);
    EXPECT_EQ(animator->states()[1].name, "Idle");
    EXPECT_EQ(animator->states()[1].length, 2);
    EXPECT_TRUE(animator->states()[1].loop);

    auto* recorder = panel.GetComponent<Recorder>();
    EXPECT_EQ(recorder->count, 3);
    EXPECT_EQ(recorder->ratio, 0.125);
    EXPECT_EQ(recorder->offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(recorder->weights, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(recorder->tags, (Strings{"a", "b"}));
    // References are declared on the panel's recorder but point at its own child, at a component
    // beside it and at other roots, so they can be bound only once all those objects exist.
    EXPECT_EQ(recorder->target.get(), world().Find("/UI/Panel/Options"));
    EXPECT_EQ(recorder->image.get(), image);
    ASSERT_EQ(recorder->targets.size(), 2u);
    EXPECT_EQ(recorder->targets[0].get(), &cameraObject);
    EXPECT_EQ(recorder->targets[1].get(), &ui);

    auto* title = world().Find("/UI/Panel/Title")->GetComponent<Text>();
    EXPECT_EQ(title->text, "Veyra");
    EXPECT_EQ(title->fontSize, 48);
    EXPECT_EQ(title->alignment, TextAlignment::MiddleCenter);
    // The alpha is a byte over 255: 128 / 255 is about 0.502, so 0.5 would be a different value.
    EXPECT_EQ(title->color, (Color{0, 1, 0, 128 / 255.0f}));
    EXPECT_FALSE(title->wordWrap);

    GameObject& copy = *world().Find("/UI/Panel/Dot Copy");
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_FALSE(copy.GetComponent<Image>()->enabled());
    // Pointer equality, not equal contents: both images share one sprite object. The raw image
    // below shares that sprite's texture in the same way.
    EXPECT_EQ(copy.GetComponent<Image>()->sprite, image->sprite) << "one sprite for one picture while held";
    auto* thumb = world().Find("/UI/Panel/Thumb")->GetComponent<RawImage>();
    EXPECT_EQ(thumb->texture, image->sprite->texture());
    EXPECT_EQ(thumb->uvRect, (Rect{0, 0, 0.5f, 1}));

    auto* options = world().Find("/UI/Panel/Options")->GetComponent<ToggleGroup>();
    auto* music = world().Find("/UI/Panel/Options/Music")->GetComponent<Toggle>();
    auto* voice = world().Find("/UI/Panel/Options/Voice")->GetComponent<Toggle>();
    EXPECT_TRUE(music->isOn());
    EXPECT_FALSE(voice->isOn());
    EXPECT_FALSE(voice->interactable);
    EXPECT_EQ(music->group(), options);
    EXPECT_EQ(voice->group(), options);
    EXPECT_EQ(music->graphic.get(), world().Find("/UI/Panel/Options/Music/Check")->GetComponent<Image>());
    EXPECT_TRUE(music->graphic->enabled()) << "the check mark follows the toggle from its Awake";

    auto* slider = world().Find("/UI/Panel/Volume")->GetComponent<Slider>();
    // The bounds run downwards, from 10 to 0, and must be kept as given rather than swapped. The
    // value 8 lies between them.
    EXPECT_EQ(slider->minValue(), 10);
    EXPECT_EQ(slider->maxValue(), 0);
    EXPECT_TRUE(slider->wholeNumbers());
    EXPECT_EQ(slider->direction(), SliderDirection::BottomToTop);
    EXPECT_EQ(slider->value(), 8) << "the value is set after the bounds, whatever the file's key order";
    EXPECT_EQ(slider->fillRect.get(), world().Find("/UI/Panel/Volume/Fill"));

    // Two instances of one template follow. This one has been given a new name, while the second
    // keeps the name Choice and changes its active state and position.
    GameObject& choiceA = *world().Find("/UI/Panel/Choice A");
    EXPECT_NE(choiceA.GetComponent<Button>(), nullptr);
    EXPECT_EQ(choiceA.rectTransform().sizeDelta, (Vec2{300, 60}));
    EXPECT_EQ(choiceA.GetComponent<Recorder>()->target.get(), choiceA.Find("Label"))
        << "a template's references are relative to the template, renamed or not";
    // The position is overridden to (0, -100) while the size stays at the 300 by 60 also seen on
    // Choice A, so an override is merged field by field and does not replace the whole rect.
    GameObject& choiceB = *world().Find("/UI/Panel/Choice");
    EXPECT_FALSE(choiceB.activeSelf());
    EXPECT_EQ(choiceB.rectTransform().anchoredPosition, (Vec2{0, -100}));
    EXPECT_EQ(choiceB.rectTransform().sizeDelta, (Vec2{300, 60}))
        << "an override keeps the template's other rect values";
    EXPECT_EQ(choiceB.Find("Label")->GetComponent<Text>()->text, "Choose");

    auto* flash = world().Find("/UI/Panel/Flash")->GetComponent<Animation>();
    ASSERT_EQ(flash->clips().size(), 1u);
    EXPECT_EQ(flash->clips()[0].length, 0.25f);
    EXPECT_TRUE(flash->playAutomatically);

    // References were bound before anything woke; the inactive instance has not woken.
    EXPECT_EQ(Recorder::Journal(),
              (Strings{"Awake panel target=/UI/Panel/Options image=/UI/Panel targets=/Main Camera,/UI",
                       "OnEnable panel", "Awake choice target=/UI/Panel/Choice A/Label", "OnEnable choice"}));
}

// The host is switched off before the load, so building and waking can be observed separately. The
// template is registered in memory and needs no file.
TEST_F(SceneLoaderTest, InstantiatesUnderAParentAndWakesWithIt) {
    GameObject& host = world().CreateObject("Host");
    // A child that is already there shows that new objects are appended after existing ones, in
    // file order.
    world().CreateObject("First", &host);
    host.SetActive(false);
    loader->AddTemplate("Inline/Row", Json::parse(R"({"objects": [{"name": "Row", "components": [
        {"type": "Recorder", "label": "row", "target": "Row/Cell"}], "children": [{"name": "Cell"}]}]})"));
    // The template's target is written as "Row/Cell", starting with the template's own root name.
    // The instance is called R1, so the same reference must end at /Host/R1/Cell.
    const Json scene = Json::parse(R"({"objects": [{"template": "Inline/Row", "name": "R1"}, {"name": "Tail"}]})");
    const SceneLoadResult result = loader->Instantiate(world(), SceneSource::FromJson(scene, "rows"), &host);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(Names(host.children()), (Strings{"First", "R1", "Tail"}));
    EXPECT_TRUE(Recorder::Journal().empty()) << "an inactive parent keeps them asleep";
    // Activating the host wakes the loaded objects at once, without a Step. The target path in the
    // Awake line shows that binding was already done.
    host.SetActive(true);
    EXPECT_EQ(Recorder::Journal(), (Strings{"Awake row target=/Host/R1/Cell", "OnEnable row"}));
}

// Runs the same broken file through Instantiate and then LoadScene. Neither may leave objects,
// components, callbacks or a changed scene name behind; the only trace allowed is the logged
// error.
TEST_F(SceneLoaderTest, AFailedLoadLeavesTheWorldAsItWas) {
    GameObject& keep = world().CreateObject("Keep");
    keep.AddComponent<Recorder>().label = "keep";
    // Lets the callbacks of Keep settle before the journal is copied, so any later difference
    // comes from the failed loads.
    Step();
    const auto before = Recorder::Journal();
    // Counting components also catches leftovers on objects that the list of roots would not show.
    const std::size_t components = world().liveComponentCount();
    // Everything up to the last object is fine, references included.
    WriteScene("Half", R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a", "target": "B"}]},
        {"name": "B", "components": [{"type": "Recorder", "label": "b", "target": "A"}],
         "children": [{"name": "C", "components": [{"type": "Image", "sprite": "UI/Dot"}, {"type": "Toggle", "graphic": "B/Missing"}]}]}
    ]})");

    const SceneLoadResult failed = loader->Instantiate(world(), SceneSource::Named("Half"));
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.roots.empty());
    // The path is read with zero-based indexes: objects/1 is B, children/0 is C, components/1 is
    // its Toggle, and graphic is the field. The error names the file, then the place, then the
    // reason.
    EXPECT_EQ(failed.error(), "scenes/Half.json: /objects/1/children/0/components/1/graphic: no object at 'B/Missing'");
    EXPECT_EQ(Names(world().roots()), (Strings{"Keep"}));
    EXPECT_EQ(world().liveComponentCount(), components);

    loader->LoadScene(world(), "Half");
    EXPECT_EQ(Names(world().roots()), (Strings{"Keep"})) << "the current scene stays when the new one fails";
    EXPECT_EQ(world().sceneName(), "");
    // Two more frames give a wrongly queued load or a delayed destroy the chance to show itself in
    // the journal.
    Step(2);
    EXPECT_EQ(Recorder::Journal(), before) << "no Awake, OnEnable, OnDisable or OnDestroy for a failed load";
    // One entry for each of the two attempts, with the same text.
    EXPECT_EQ(log().Messages(LogLevel::Error), (Strings{failed.error(), failed.error()}));
}

// Called outside a frame, LoadScene takes effect before it returns, so the results are checked
// without a Step.
TEST_F(SceneLoaderTest, LoadSceneReplacesTheSceneAndKeepsSurvivors) {
    world().CreateObject("Old").AddComponent<Recorder>().label = "old";
    GameObject& services = world().CreateObject("Services");
    world().DontDestroyOnLoad(services);
    // The three references cover three lookups: "/Services" reaches an object that outlived the
    // old scene, "Hud" is looked up within the file, and "/Hud" goes through the world. The last
    // two must give the same object.
    WriteScene("Next", R"({"objects": [
        {"name": "Hud", "components": [{"type": "Recorder", "label": "hud", "target": "/Services", "targets": ["Hud", "/Hud"]}]}
    ]})");
    // Drops the callbacks from creating Old, leaving only those caused by the load.
    Recorder::Journal().clear();

    const SceneLoadResult result = loader->LoadScene(world(), "Next");
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(world().sceneName(), "Next");
    EXPECT_EQ(Names(world().roots()), (Strings{"Services", "Hud"}));
    // The old scene is disabled and destroyed completely before anything in the new one wakes, so
    // the two scenes' callbacks never interleave.
    EXPECT_EQ(Recorder::Journal(), (Strings{"OnDisable old", "OnDestroy old",
                                            "Awake hud target=/Services targets=/Hud,/Hud", "OnEnable hud"}));
    auto* hud = world().Find("/Hud")->GetComponent<Recorder>();
    EXPECT_EQ(hud->targets[1].get(), &hud->gameObject()) << "an absolute path reaches the new scene's own objects";
}

// Requests two scenes from inside an Update. The running frame must finish with the old scene, and
// only the last request may take effect.
TEST_F(SceneLoaderTest, LoadSceneDuringAFrameHappensAtItsEnd) {
    WriteScene("Next", R"({"objects": [{"name": "Hud", "components": [{"type": "Recorder", "label": "hud"}]}]})");
    WriteScene("Other", R"({"objects": [{"name": "Other", "components": [{"type": "Recorder", "label": "other"}]}]})");
    auto& action = world().CreateObject("Driver").AddComponent<FrameAction>();
    std::vector<std::string> rootsDuringFrame;
    // Captures by reference, which is fine because the action runs inside the Step below, while
    // the locals still exist.
    action.action = [&] {
        (void)loader->LoadScene(world(), "Other");
        (void)loader->LoadScene(world(), "Next");  // the later request wins
        // Only active roots are collected, so a scene that is already built but kept inactive
        // until the frame ends would not fail the test.
        for (auto* root : world().roots())
            if (root->activeInHierarchy()) rootsDuringFrame.push_back(root->name());
    };
    Step();
    EXPECT_EQ(rootsDuringFrame, (Strings{"Driver"})) << "nothing of the new scene is live before the load";
    EXPECT_EQ(Names(world().roots()), (Strings{"Hud"})) << "the dropped request leaves nothing behind";
    // A second frame shows that the dropped request was discarded and not merely postponed. The
    // journal below confirms that Other never woke.
    Step();
    EXPECT_EQ(Names(world().roots()), (Strings{"Hud"}));
    EXPECT_EQ(Recorder::Journal(), (Strings{"Awake hud", "OnEnable hud"}));
}

// An absolute path can be judged only against the world the scene lands in, so this error appears
// later than one inside the file. By then the old scene has been removed, and the world ends up
// empty instead of keeping Old as it does after a failed file.
TEST_F(SceneLoaderTest, ABrokenWorldReferenceUndoesTheNewScene) {
    world().CreateObject("Old");
    WriteScene(
        "Lost",
        R"({"objects": [{"name": "Hud", "components": [{"type": "Recorder", "label": "hud", "target": "/Services"}]}]})");
    const SceneLoadResult result = loader->LoadScene(world(), "Lost");
    // A successful result therefore speaks for the file alone; a caller learns of the broken world
    // reference from the log.
    EXPECT_TRUE(result.ok()) << "the file itself is sound";
    EXPECT_TRUE(world().roots().empty());
    EXPECT_TRUE(Recorder::Journal().empty());
    EXPECT_TRUE(log().ContainsExact("scenes/Lost.json: /objects/0/components/0/target: no object at '/Services'"));
}

TEST_F(SceneLoaderTest, AssetsStayCachedOnlyWhileHeld) {
    // Declared before the loader that is handed its address, so it is destroyed after it.
    // Supplying the resolver from here lets the test read its cache count.
    ContentAssetResolver assets(ContentPath());
    SceneLoader own(ContentPath(), registry, &assets);
    const Json scene = Json::parse(R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "UI/Dot"}]},
                                                   {"name": "B", "components": [{"type": "RawImage", "texture": "UI/Dot"}]}]})");
    const SceneLoadResult result = own.Instantiate(world(), SceneSource::FromJson(scene));
    ASSERT_TRUE(result.ok()) << result.error();
    // The raw image asks for the same picture that the sprite is cut from. Sharing the texture
    // gives two cached assets, where loading it twice would give three.
    EXPECT_EQ(assets.cachedCount(), 2u) << "one texture, one sprite";
    // The count is read after a frame, once the destroyed objects have let go of their assets.
    for (auto* root : result.roots) world().Destroy(*root);
    Step();
    EXPECT_EQ(assets.cachedCount(), 0u);

    // Held by the resolver itself (a lint's run of scratch worlds), they outlive their objects.
    assets.HoldLoaded(true);
    const SceneLoadResult again = own.Instantiate(world(), SceneSource::FromJson(scene));
    ASSERT_TRUE(again.ok()) << again.error();
    for (auto* root : again.roots) world().Destroy(*root);
    Step();
    // Same steps as before, but the count stays at 2 because the resolver now keeps the assets
    // alive. Ending the hold brings it to 0 at once, with no frame in between.
    EXPECT_EQ(assets.cachedCount(), 2u);
    assets.HoldLoaded(false);
    EXPECT_EQ(assets.cachedCount(), 0u);
}

// Puts several unrelated mistakes in one scene to show that a check carries on after each instead
// of stopping at the first, as it returns all of them in one list.
TEST_F(SceneLoaderTest, CheckFindsEveryProblemWithoutTouchingTheWorld) {
    // Remembered so that the end of the test can show the check did not leave another world as the
    // current one.
    World* current = World::Current();
    const Json scene = Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Image", "colour": [1, 1, 1, 1], "fillAmount": "full"},
                                     {"type": "Recorder", "label": "a", "target": "Nope", "image": "/Anywhere"}]},
        {"name": "B/C"}
    ]})");
    const auto problems = loader->CheckScene(SceneSource::FromJson(scene, "check.json"));
    // The list is compared in order. The unresolved target comes last although it belongs to the
    // first object, because references are looked at after all objects have been read. "/Anywhere"
    // gives no entry: an absolute path depends on a world that a check does not have.
    EXPECT_EQ(problems,
              (std::vector<SceneDiagnostic>{
                  {"check.json", "/objects/0/components/0/colour", "Image has no field 'colour'"},
                  {"check.json", "/objects/0/components/0/fillAmount", "expected a number"},
                  {"check.json", "/objects/1/name", "an object name must be non-empty and cannot contain '/'"},
                  {"check.json", "/objects/0/components/1/target", "no object at 'Nope'"},
              }));
    EXPECT_EQ(World::Current(), current);
    EXPECT_TRUE(world().roots().empty());
    EXPECT_TRUE(Recorder::Journal().empty());
    EXPECT_FALSE(log().HasErrors()) << "a check returns its findings and logs nothing";
}

TEST_F(SceneLoaderTest, CheckAllScenesReportsTheBrokenFiles) {
    std::vector<std::pair<std::string, std::string>> found;
    // Only file and path are kept, so the wording of messages can change without breaking this
    // test. Sound scenes such as Showcase must not appear, which means a new broken file in the
    // data folder has to be added to this list.
    for (const auto& d : loader->CheckAllScenes()) found.emplace_back(d.file, d.path);
    // A file that cannot be parsed has no position inside its JSON to report, hence the empty
    // path.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                         {"scenes/Broken/BadJson.json", ""},
                         {"scenes/Broken/MissingTemplate.json", "/objects/0/children/0/template"},
                         {"scenes/Panels/Loop.json", "/objects/0/template"},
                     }));
}

}  // namespace
}  // namespace engine::testing
