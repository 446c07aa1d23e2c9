/*
 * Checks what the scene loader says and leaves behind when its input is bad. Scenes are written as
 * files or built as JSON, handed to Instantiate, and the message is compared; it starts with the
 * file, or with the label given to FromJson, followed by the place in the document where there is
 * one. A faulty scene is refused as a whole and leaves the world without new objects, while a
 * picture that cannot be had only empties its field. The last test turns from scenes to the
 * registry that describes component types.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "SceneFixture.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace engine::testing {
namespace {

using Strings = std::vector<std::string>;

// One object "A" carrying the given components, as a scene file.
std::string WithComponents(const std::string& components) {
    // The argument goes between the brackets as it is, so it may hold several components separated
    // by commas, as the picture test uses it.
    return R"({"objects": [{"name": "A", "components": [)" + components + "]}]}";
}

// A row of the tables below. The first test compares the expected text exactly; the picture test
// takes it as the beginning of a longer message.
struct ErrorCase {
    const char* what;
    std::string scene;
    std::string expected;  // the one line logged, and the first diagnostic
};

class SceneErrorsTest : public SceneFixture {};

TEST_F(SceneErrorsTest, EachProblemNamesTheFileAndThePath) {
    // Places are JSON pointers: list positions count from 0, and inside a key '~' is written ~0
    // and '/' is written ~1, so the field a/b~c appears as a~1b~0c. Where a template is at fault,
    // the message names the template's file and not the scene that includes it, as the rows for
    // Panels/Loop and Case2 show.
    const ErrorCase cases[] = {
        {"unknown component type", WithComponents(R"({"type": "Imagee"})"),
         "scenes/Case.json: /objects/0/components/0/type: unknown component type 'Imagee'"},
        {"component without type", WithComponents(R"({"color": [1, 1, 1, 1]})"),
         "scenes/Case.json: /objects/0/components/0: a component needs a \"type\""},
        {"base type", WithComponents(R"({"type": "Graphic"})"),
         "scenes/Case.json: /objects/0/components/0/type: 'Graphic' only lends its fields to other component types and "
         "cannot be added itself"},
        {"unknown field", WithComponents(R"({"type": "Image", "colour": [1, 1, 1, 1]})"),
         "scenes/Case.json: /objects/0/components/0/colour: Image has no field 'colour'"},
        {"unknown field with '/' and '~' in its name", WithComponents(R"({"type": "Image", "a/b~c": 1})"),
         "scenes/Case.json: /objects/0/components/0/a~1b~0c: Image has no field 'a/b~c'"},
        {"wrong colour, nested",
         R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "C"},
             {"name": "D", "components": [{"type": "CanvasGroup"}, {"type": "Image", "color": "red"}]}]}]})",
         "scenes/Case.json: /objects/0/children/2/components/1/color: expected [r,g,b,a] or \"#RRGGBBAA\""},
        {"short colour", WithComponents(R"({"type": "Text", "color": [1, 1, 1]})"),
         "scenes/Case.json: /objects/0/components/0/color: expected [r,g,b,a] or \"#RRGGBBAA\""},
        {"bad hex colour", WithComponents(R"({"type": "Text", "color": "#12345G78"})"),
         "scenes/Case.json: /objects/0/components/0/color: expected [r,g,b,a] or \"#RRGGBBAA\""},
        {"bool", WithComponents(R"({"type": "Image", "raycastTarget": 1})"),
         "scenes/Case.json: /objects/0/components/0/raycastTarget: expected true or false"},
        {"whole number", WithComponents(R"({"type": "Image", "fillOrigin": 1.5})"),
         "scenes/Case.json: /objects/0/components/0/fillOrigin: expected a whole number"},
        {"whole number too large", WithComponents(R"({"type": "Canvas", "sortingOrder": 3000000000})"),
         "scenes/Case.json: /objects/0/components/0/sortingOrder: expected a whole number between -2147483648 and "
         "2147483647"},
        {"number", WithComponents(R"({"type": "Text", "fontSize": "big"})"),
         "scenes/Case.json: /objects/0/components/0/fontSize: expected a number"},
        {"string", WithComponents(R"({"type": "Text", "text": 5})"),
         "scenes/Case.json: /objects/0/components/0/text: expected a string"},
        {"enumeration", WithComponents(R"({"type": "Image", "imageType": "Round"})"),
         "scenes/Case.json: /objects/0/components/0/imageType: expected one of Simple, Sliced, Tiled, Filled"},
        {"vector element", WithComponents(R"({"type": "Recorder", "weights": [1, "x"]})"),
         "scenes/Case.json: /objects/0/components/0/weights/1: expected a number"},
        {"enabled", WithComponents(R"({"type": "Image", "enabled": "no"})"),
         "scenes/Case.json: /objects/0/components/0/enabled: expected true or false"},
        {"clip length", WithComponents(R"({"type": "Animator", "states": [{"name": "Enter", "length": -1}]})"),
         "scenes/Case.json: /objects/0/components/0/states/0/length: a length cannot be negative"},
        {"material key", WithComponents(R"({"type": "Image", "material": {"shadr": "X"}})"),
         "scenes/Case.json: /objects/0/components/0/material/shadr: unknown key 'shadr' (expected shader, floats)"},
        {"broken relative reference", WithComponents(R"({"type": "Toggle", "graphic": "A/Nope"})"),
         "scenes/Case.json: /objects/0/components/0/graphic: no object at 'A/Nope'"},
        {"broken world reference", WithComponents(R"({"type": "Recorder", "target": "/Nowhere/X"})"),
         "scenes/Case.json: /objects/0/components/0/target: no object at '/Nowhere/X'"},
        {"reference to the wrong kind", WithComponents(R"({"type": "Canvas", "worldCamera": "A"})"),
         "scenes/Case.json: /objects/0/components/0/worldCamera: no Camera on 'A'"},
        {"reference of the wrong type", WithComponents(R"({"type": "Recorder", "target": 5})"),
         "scenes/Case.json: /objects/0/components/0/target: expected an object path"},
        {"malformed reference", WithComponents(R"({"type": "Recorder", "targets": ["A//B"]})"),
         "scenes/Case.json: /objects/0/components/0/targets/0: 'A//B' is not an object path (names separated by '/')"},
        {"missing template", R"({"objects": [{"name": "R", "children": [{"template": "Panels/Nothing"}]}]})",
         "scenes/Case.json: /objects/0/children/0/template: no scene file 'Panels/Nothing' under scenes/"},
        {"template including itself", R"({"objects": [{"template": "Panels/Loop"}]})",
         "scenes/Panels/Loop.json: /objects/0/template: template 'Panels/Loop' includes itself (Case -> Panels/Loop -> "
         "Panels/Loop)"},
        {"template with two objects", R"({"objects": [{"template": "Case2"}]})",
         "scenes/Case2.json: /objects: a template holds exactly one object: {\"objects\": [ {…} ]}"},
        {"template override", R"({"objects": [{"template": "Panels/Choice", "components": []}]})",
         "scenes/Case.json: /objects/0/components: unknown key 'components' on a template instance (expected template, "
         "name, active, rect, transform)"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
         "scenes/Case.json: /objects/0/colour: unknown key 'colour' on an object (expected name, active, rect, "
         "transform, components, children, template)"},
        {"missing name", R"({"objects": [{"active": true}]})",
         "scenes/Case.json: /objects/0: an object needs a \"name\""},
        {"rect value", R"({"objects": [{"name": "A", "rect": {"pivot": [0.5]}}]})",
         "scenes/Case.json: /objects/0/rect/pivot: expected [x, y]"},
        {"transform value", R"({"objects": [{"name": "A", "transform": {"scale": [1, 1]}}]})",
         "scenes/Case.json: /objects/0/transform/scale: expected [x, y, z]"},
        {"objects not a list", R"({"objects": {}})", "scenes/Case.json: /objects: expected an array of objects"},
        {"no objects", R"({"object": []})", "scenes/Case.json: /object: unknown key 'object' (expected objects)"},
    };
    // Has to exist before the row that uses it as a template is loaded. As a scene its two objects
    // would be fine; a template must hold exactly one.
    WriteScene("Case2", R"({"objects": [{"name": "One"}, {"name": "Two"}]})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row overwrites the same file, so the loader has to read it anew each time; a
        // remembered Case would give the message of the row before.
        WriteScene("Case", c.scene);
        // The log is compared as a whole list below, so lines from the row before must be gone.
        log().Clear();
        const SceneLoadResult result = loader->Instantiate(world(), SceneSource::Named("Case"));
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.expected);
        EXPECT_EQ(log().Messages(LogLevel::Error), (Strings{c.expected})) << "one error line";
        // Holds also where the fault sits deep in the tree, such as the colour on child D, with
        // sound objects before it: nothing built on the way may stay.
        EXPECT_TRUE(world().roots().empty());
        EXPECT_TRUE(Recorder::Journal().empty()) << "nothing of a failed load woke";
    }
}

// A picture the build cannot have costs that picture, not the whole file: the objects are built
// with the field empty and the picture is logged. A check (lint) still counts it as a problem.
TEST_F(SceneErrorsTest, APictureThatCannotBeHadIsLeftOutAndLogged) {
    // The file holds the PNG signature with no image behind it, so it can be found and starts like
    // a PNG but cannot be decoded.
    std::ofstream(ContentPath() + "/images/UI/Torn.png", std::ios::binary) << "\x89PNG\r\n\x1a\n\0\0";
    // Each row pairs a bad picture with a sound Text on the same object; the Text shows that
    // loading went on past the fault.
    const ErrorCase cases[] = {
        {"missing picture",
         WithComponents(R"({"type": "Image", "sprite": "UI/Nothing"}, {"type": "Text", "text": "kept"})"),
         "scenes/Case.json: /objects/0/components/0/sprite: no image 'UI/Nothing' under images/"},
        {"damaged picture",
         WithComponents(R"({"type": "Image", "sprite": "UI/Torn"}, {"type": "Text", "text": "kept"})"),
         "scenes/Case.json: /objects/0/components/0/sprite: image 'UI/Torn' is not a usable PNG"},
        {"picture outside the content",
         WithComponents(R"({"type": "RawImage", "texture": "../secret"}, {"type": "Text", "text": "kept"})"),
         "scenes/Case.json: /objects/0/components/0/texture: the resource path '../secret' leaves the content folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteScene("Case", c.scene);
        log().Clear();
        const SceneLoadResult result = loader->Instantiate(world(), SceneSource::Named("Case"));
        ASSERT_TRUE(result.ok()) << result.error();
        ASSERT_EQ(result.roots.size(), 1u);
        EXPECT_EQ(result.roots[0]->GetComponent<Text>()->text, "kept") << "the rest of the object is built";
        // A row has either an Image or a RawImage, so only the component that is there is checked.
        if (auto* image = result.roots[0]->GetComponent<Image>()) {
            EXPECT_EQ(image->sprite, nullptr);
        }
        if (auto* raw = result.roots[0]->GetComponent<RawImage>()) {
            EXPECT_EQ(raw->texture, nullptr);
        }
        // (The picture reader may say more about a damaged file on a line of its own.)
        const auto errors = log().Messages(LogLevel::Error);
        // Counts only the loader's own line, since the number of error lines can differ between
        // the rows.
        ASSERT_EQ(log().Count("drawn without it"), 1u) << ::testing::PrintToString(errors);
        // The line is the expected text, then possibly more detail, then the fixed ending, so its
        // beginning and end are checked apart. It must be the last error logged.
        EXPECT_TRUE(errors.back().starts_with(c.expected)) << errors.back();
        EXPECT_TRUE(errors.back().ends_with("; drawn without it")) << errors.back();
        // The rows share one world, and no frame runs in this test that would carry out a delayed
        // Destroy.
        world().DestroyImmediate(*result.roots[0]);

        // The check reports the picture that the load above put up with, so a result that is ok
        // does not mean the scene has no problems.
        const auto problems = loader->CheckScene(SceneSource::Named("Case"));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_TRUE(problems[0].ToString().starts_with(c.expected)) << problems[0].ToString();
    }
}

TEST_F(SceneErrorsTest, FileProblemsNameTheFile) {
    const SceneLoadResult missing = loader->Instantiate(world(), SceneSource::Named("Nope"));
    EXPECT_EQ(missing.error(), "scenes/Nope.json: no scene file 'Nope' under scenes/");
    const SceneLoadResult climbing = loader->Instantiate(world(), SceneSource::Named("../game"));
    EXPECT_EQ(climbing.error(), "scenes/../game.json: the resource path '../game' leaves the content folder");
    const SceneLoadResult damaged = loader->Instantiate(world(), SceneSource::Named("Broken/BadJson"));
    // rfind with position 0 can match only at the very start, which makes this a prefix test; the
    // rest of the JSON parser's wording is left open.
    EXPECT_EQ(damaged.error().rfind("scenes/Broken/BadJson.json: invalid JSON: parse error at line 1, column 31", 0),
              0u)
        << damaged.error();
    // An empty list is valid JSON but no scene. With no file involved, the label "value" takes the
    // file's place in the message.
    const SceneLoadResult notAScene =
        loader->Instantiate(world(), SceneSource::FromJson(nlohmann::json::array(), "value"));
    EXPECT_EQ(notAScene.error(), "value: expected a scene: {\"objects\": [ … ]}");
    EXPECT_TRUE(world().roots().empty());
}

TEST_F(SceneErrorsTest, ObjectsNestedTooDeepAreRefusedNotRecursedInto) {
    // A file: refused as a whole before it is parsed.
    std::string file;
    // Each round opens an object and a list, so the text is more than 20,000 levels deep, far
    // beyond the limit of 512.
    for (int i = 0; i < 10'000; ++i) file += R"({"name": "N", "children": [)";
    file += R"({"name": "Leaf"})";
    for (int i = 0; i < 10'000; ++i) file += "]}";
    WriteScene("Deep", R"({"objects": [)" + file + "]}");
    const SceneLoadResult deepFile = loader->Instantiate(world(), SceneSource::Named("Deep"));
    EXPECT_EQ(deepFile.error(), "scenes/Deep.json: invalid JSON: nested more than 512 levels deep");

    // A document built in memory: the object nesting is limited on its own.
    nlohmann::json leaf = {{"name", "Leaf"}};
    // Each round wraps the previous value in a new object with a one-element children list. The
    // result has 250 parents around the leaf, over the limit of 200 objects, but only 503 JSON
    // levels with the outer scene: 2 + 250 × 2 + 1. That is below 512, so the limit on text could
    // not be what refuses it.
    for (int i = 0; i < 250; ++i) leaf = {{"name", "N"}, {"children", nlohmann::json::array({leaf})}};
    const SceneLoadResult deepJson =
        loader->Instantiate(world(), SceneSource::FromJson({{"objects", nlohmann::json::array({leaf})}}, "value"));
    EXPECT_FALSE(deepJson.ok());
    EXPECT_NE(deepJson.error().find("objects are nested more than 200 levels deep"), std::string::npos);
    EXPECT_TRUE(world().roots().empty());
}

TEST_F(SceneErrorsTest, AParentFromElsewhereIsRefused) {
    GameObject& parent = world().CreateObject("P");
    // The parent is only marked here, as no frame follows, yet it must already count as gone:
    // children built under it would be destroyed with it at the end of the frame.
    world().Destroy(parent);
    const SceneLoadResult result = loader->Instantiate(
        world(), SceneSource::FromJson(nlohmann::json::parse(R"({"objects": []})"), "value"), &parent);
    // The object list is empty and valid, so the parent alone can be the cause.
    EXPECT_EQ(result.error(), "value: the parent object is not a live object of this world");
}

TEST_F(SceneErrorsTest, RegistrationMistakesAreCaughtAtStartUp) {
    // An empty registry of its own, so the failing registrations do not touch the one the loader
    // uses.
    ComponentRegistry fresh;
    // "type" is the key by which a scene names the component's type, so a field of that name could
    // not be told from it.
    EXPECT_THROW(fresh.Register<Recorder>("R").Field("type", &Recorder::label), std::logic_error);
    // Inherit takes over the fields registered for the base, so the base has to be registered in
    // the same registry first.
    EXPECT_THROW(fresh.Register<Image>("I").Inherit<Graphic>(), std::logic_error) << "Graphic is not registered here";
}

}  // namespace
}  // namespace engine::testing
