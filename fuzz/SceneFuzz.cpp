// Scene files under content/scenes/: checking and building one never crashes, whatever its shape,
// and a build that fails leaves nothing behind in the world.

#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/core/FileIO.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PlatformComponents.h"
#include "platform/scene/SceneLoader.h"

// Each input is written out as the scene Fuzz.json in a scratch content folder; a fresh loader
// checks it by name, then builds it into a world that is kept from one input to the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static engine::ComponentRegistry registry;
    static engine::World world(engine::WorldOptions{.dataPath = "", .realClock = [] { return 0.0; }});
    // A static local is initialised once, so the components are registered on the first input only
    // and later inputs reuse the filled registry.
    static const bool registered = [] {
        engine::RegisterPlatformComponents(registry);
        return true;
    }();
    (void)registered;
    const std::filesystem::path content = fuzz::Scratch() / "content";
    if (!engine::FileIO::WriteAtomic(content / "scenes/Fuzz.json", fuzz::Text(data, size)))
        fuzz::Broken("cannot write the scene");

    engine::SceneLoader loader(content.string(), registry);
    (void)loader.CheckScene(engine::SceneSource::Named("Fuzz"));
    const engine::SceneLoadResult result = loader.Instantiate(world, engine::SceneSource::Named("Fuzz"));
    if (!result.ok() && !world.roots().empty()) fuzz::Broken("a failed load left objects in the world");
    // The world outlives this call: a root left here would make the next failing scene look as if
    // it had left objects behind.
    for (engine::GameObject* root : world.roots()) world.DestroyImmediate(*root);
    return 0;
}
