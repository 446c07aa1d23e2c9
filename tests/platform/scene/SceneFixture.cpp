/*
 * Gives each scene test a temporary content folder, a loader reading it, and a component that logs
 * its own life. The constructor empties the journal, copies the scene files, adds a generated
 * picture, then registers the component types before building the loader on that registry.
 * Recorders append to one journal shared by the whole process, which is why it is emptied at both
 * ends of a test.
 */
#include "SceneFixture.h"

#include <cstdlib>
#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/ui/Png.h"

namespace engine::testing {

namespace fs = std::filesystem;

std::vector<std::string>& Recorder::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Recorder::Awake() {
    std::string line = "Awake " + label;
    if (GameObject* t = target.get()) line += " target=" + t->Path();
    if (Image* i = image.get()) line += " image=" + i->gameObject().Path();
    std::string list;
    // An unbound entry still takes its place in the list, printed as a marker, so positions match
    // the field.
    for (const auto& t : targets) list += (list.empty() ? "" : ",") + (t ? t->Path() : std::string("<none>"));
    if (!targets.empty()) line += " targets=" + list;
    Journal().push_back(line);
}
void Recorder::OnEnable() { Journal().push_back("OnEnable " + label); }
void Recorder::OnDisable() { Journal().push_back("OnDisable " + label); }
void Recorder::OnDestroy() { Journal().push_back("OnDestroy " + label); }

void RegisterRecorder(ComponentRegistry& registry) {
    registry.Register<Recorder>("Recorder")
        .Field("count", &Recorder::count)
        .Field("ratio", &Recorder::ratio)
        .Field("label", &Recorder::label)
        .Field("offset", &Recorder::offset)
        .Field("weights", &Recorder::weights)
        .Field("tags", &Recorder::tags)
        .Reference("target", &Recorder::target)
        .Reference("image", &Recorder::image)
        .Reference("targets", &Recorder::targets);
}

// content_ is built from dir_, so dir_ has to stay declared before it in the class.
SceneFixture::SceneFixture() : content_(dir_.path() / "content") {
    Recorder::Journal().clear();
    // ctest names the source tree; __FILE__ may be relative when the compiler was given relative paths.
    const char* source = std::getenv("VEYRA_SOURCE_DIR");
    const fs::path data =
        source ? fs::path(source) / "tests/platform/scene/data" : fs::path(__FILE__).parent_path() / "data";
    fs::copy(data, content_, fs::copy_options::recursive);
    Texture2D dot(4, 2);
    dot.SetPixel(0, 0, Color{1, 0, 0, 1});
    const auto png = EncodeToPNG(dot);
    fs::create_directories(content_ / "images/UI");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // loader is built. Binary mode keeps the PNG bytes from newline translation.
    std::ofstream(content_ / "images/UI/Dot.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    RegisterPlatformComponents(registry);
    RegisterRecorder(registry);
    loader = std::make_unique<SceneLoader>(content_.string(), registry);
}

SceneFixture::~SceneFixture() { Recorder::Journal().clear(); }

// A name may contain slashes: "Menu/Main" goes to scenes/Menu/Main.json, with the folder made on
// demand. An existing file of that name is overwritten.
void SceneFixture::WriteScene(const std::string& name, const std::string& text) {
    const fs::path file = content_ / "scenes" / (name + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace engine::testing
