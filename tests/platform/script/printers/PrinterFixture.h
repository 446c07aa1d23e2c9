/*
 * Builds a content folder on disk and starts the script engine over it for one test at a time. The
 * constructor registers the component types and writes the scenes, Start() writes game.json, sets
 * the service factories and steps the world until the engine is up, and the destructor takes the
 * engine down again. Changes to the game settings or to the files belong before Start(), and the
 * service accessors may be used only after it. The engine is reached through static functions, so
 * what one test leaves behind would be seen by the next.
 */
#pragma once
// A world with the whole script engine running over a small content folder: a dialogue printer, a
// choice handler with a button template and a backlog panel, all built from scene files, and the
// printer and choice services added to the engine's own. Header-only, shared by the printer, choice
// and backlog tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/async/Task.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/backlog/BacklogPanel.h"
#include "platform/script/choices/ChoiceHandlerManager.h"
#include "platform/script/printers/PrinterComponents.h"
#include "platform/script/printers/TextPrinterManager.h"
#include "platform/script/printers/TextPrinterPanel.h"
#include "platform/script/setup/EngineServices.h"
#include "platform/script/ui/UIManager.h"
#include "support/WorldFixture.h"

namespace engine::testing {

class PrinterFixture : public WorldFixture {
protected:
    using Json = nlohmann::json;

    PrinterFixture() {
        // The registry is shared by the whole process while a fixture is made for each test, so a
        // static initialiser makes the registration happen once, with the first fixture.
        static const bool registered = [] {
            RegisterEngineComponents(ComponentRegistry::Shared());
            RegisterPrinterComponents(ComponentRegistry::Shared());
            return true;
        }();
        (void)registered;
        // Set before the scenes are written, because WriteFile resolves its paths against it.
        content = dataPath() / "content";
        WriteScene("Panels/Dialogue", DialogueScene());
        WriteScene("Panels/Choices", ChoicesScene("Choices", "ButtonList"));
        WriteScene("Buttons/Choice", ButtonScene("ChoiceButton"));
        WriteScene("Panels/Backlog", BacklogScene());
        WriteScene("Backlog/Entry", EntryScene());
    }
    // This body runs before the base class is destroyed, so the engine goes while the world it was
    // started in still exists. Emptying both factory lists keeps a later Start() from adding the
    // same services a second time.
    ~PrinterFixture() override {
        ScriptEngine::Destroy();
        ScriptEngine::ClearExtraServiceFactories();
        ScriptEngine::SetServiceFactories({});
    }

    // Replaces a file that is already there. The stream is a temporary, so it is flushed and
    // closed by the end of the statement and the engine can read the file as soon as this returns.
    void WriteFile(const std::filesystem::path& relative, const std::string& text) const {
        const auto path = content / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // The name doubles as the path: "Panels/Dialogue" is written to scenes/Panels/Dialogue.json
    // under the content folder.
    void WriteScene(const std::string& name, const Json& scene) const {
        WriteFile("scenes/" + name + ".json", scene.dump(2));
    }

    // Lists of objects go through List: clang reads a one-element braced list given as a Json
    // argument as the element itself, gcc as an array of it.
    static Json List(std::initializer_list<Json> items) {
        Json list = Json::array();
        for (const Json& item : items) list.push_back(item);
        return list;
    }
    // The default for children is an explicit empty array, since a bare {} would become a JSON
    // null. In the braces below, pairs that begin with a string are what makes the library build
    // an object rather than an array.
    static Json Object(std::string name, Json components, Json children = Json::array()) {
        return {{"name", std::move(name)}, {"components", std::move(components)}, {"children", std::move(children)}};
    }
    // The panel finds its parts by paths that start at the root object, so the names in the object
    // tree must match them. The name label sits inside NamePlate, so switching the plate off hides
    // the label with it. With a fadeTime of 0 a test can check visibility without stepping through
    // a fade.
    static Json DialogueScene() {
        return {{"objects",
                 List({Object("Dialogue",
                              {{{"type", "TextPrinterPanel"},
                                {"printerId", "Dialogue"},
                                {"fadeTime", 0},
                                {"authorLabel", "Dialogue/NamePlate/Name"},
                                {"authorPanel", "Dialogue/NamePlate"},
                                {"text", "Dialogue/Text"}}},
                              List({Object("NamePlate", Json::array(), List({Object("Name", {{{"type", "Text"}}})})),
                                    Object("Text", {{{"type", "Text"}}, {{"type", "RevealableText"}}})}))})}};
    }
    // The name is used for the root object and for the start of the container path, so the two
    // agree: "Choices" gives "Choices/Buttons". "Buttons/Choice" is no object path but the name of
    // the button scene written by the constructor.
    static Json ChoicesScene(const std::string& name, const std::string& handlerId, double fadeTime = 0) {
        return {{"objects", List({Object(name,
                                         {{{"type", "ChoiceHandlerPanel"},
                                           {"handlerId", handlerId},
                                           {"fadeTime", fadeTime},
                                           {"buttonsContainer", name + "/Buttons"},
                                           {"defaultButtonTemplate", "Buttons/Choice"}}},
                                         List({Object("Buttons", Json::array())}))})}};
    }
    // The label path follows the object's name, as in "ChoiceButton/Label". A test can pass
    // another buttonType to put a different component on the same objects.
    static Json ButtonScene(const std::string& name, const std::string& buttonType = "ChoiceHandlerButton") {
        return {
            {"objects",
             List({Object(
                 name, {{{"type", "Image"}}, {{"type", "Button"}}, {{"type", buttonType}, {"label", name + "/Label"}}},
                 List({Object("Label", {{{"type", "Text"}}})}))})}};
    }
    // The two paths look alike but differ in kind: "Backlog/List" is the child object below, while
    // "Backlog/Entry" names the scene file that EntryScene() fills.
    static Json BacklogScene() {
        return {{"objects", List({Object("Backlog",
                                         {{{"type", "BacklogPanel"},
                                           {"fadeTime", 0},
                                           {"maxMessages", 50},
                                           {"messagesContainer", "Backlog/List"},
                                           {"messageTemplate", "Backlog/Entry"}}},
                                         List({Object("List", Json::array())}))})}};
    }
    // As in the dialogue, the author's label lies inside the plate, so one switch hides both.
    static Json EntryScene(const std::string& viewType = "BacklogMessageUI") {
        return {
            {"objects",
             List({Object("Entry",
                          {{{"type", viewType},
                            {"messageText", "Entry/Message"},
                            {"authorText", "Entry/Plate/Author"},
                            {"authorPanel", "Entry/Plate"}}},
                          List({Object("Message", {{{"type", "Text"}}}),
                                Object("Plate", Json::array(), List({Object("Author", {{{"type", "Text"}}})}))}))})}};
    }

    // game.json as tests may change it before Start().
    Json game = {{"title", "Printers"},
                 {"scripts", {{"titleScript", "Title"}, {"startGameScript", "Start"}}},
                 {"characters", {{"kai", {{"displayName", "Kai"}}}}},
                 {"ui", {{"panels", {"Panels/Dialogue", "Panels/Choices", "Panels/Backlog"}}}},
                 {"printers", {{"maxRevealDelay", 0.06}, {"maxAutoWaitDelay", 0.05}, {"defaultPrinter", "Dialogue"}}}};

    // A failed ASSERT here returns from Start() but not from the test that called it.
    void Start() {
        WriteFile("game.json", game.dump(2));
        // The factories and game.json have to be in place before InitializeAsync, which starts the
        // engine from them.
        ScriptEngine::SetServiceFactories(EngineServiceFactories());
        ScriptEngine::AddServiceFactory(TextPrinterManager::Create);
        ScriptEngine::AddServiceFactory(ChoiceHandlerManager::Create);
        auto init = ScriptEngine::InitializeAsync(world(), content.string());
        ASSERT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 5));
        ASSERT_TRUE(ScriptEngine::Initialized()) << "engine did not initialise";
        ASSERT_NE(printers().DefaultPrinter(), nullptr);
    }

    // These dereference what GetService returns, so they need a started engine with that service.
    // backlog() hands back a pointer instead, which a test can check for null.
    static TextPrinterManager& printers() { return *ScriptEngine::GetService<TextPrinterManager>(); }
    static ChoiceHandlerManager& choices() { return *ScriptEngine::GetService<ChoiceHandlerManager>(); }
    static UIManager& ui() { return *ScriptEngine::GetService<UIManager>(); }
    static BacklogPanel* backlog() { return ui().GetUI<BacklogPanel>(); }
    // Needs a default printer, which Start() asserts.
    static TextPrinterPanel& dialogue() { return *printers().DefaultPrinter(); }

    std::filesystem::path content;
};

}  // namespace engine::testing
