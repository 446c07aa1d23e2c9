// prefs.json as the game finds it on disk: loading never crashes, a file it cannot use is moved
// aside, and what it keeps survives a save and a fresh load unchanged.

#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/core/FileIO.h"
#include "platform/core/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::filesystem::path folder = fuzz::Scratch();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (!engine::FileIO::WriteAtomic(folder / "prefs.json", fuzz::Text(data, size)))
        fuzz::Broken("cannot write prefs.json");

    engine::Preferences first(folder.string());
    first.SetString("FirstPlayveyra", "False");  // something to write, so Save has work to do
    if (!first.Save()) fuzz::Broken("the preferences could not be saved");
    const auto saved = engine::FileIO::Read(folder / "prefs.json");
    if (!saved) fuzz::Broken("prefs.json is gone after a save");

    engine::Preferences second(folder.string());
    if (second.GetString("FirstPlayveyra") != "False") fuzz::Broken("a saved value did not load back");
    second.SetString("FirstPlayveyra", "False");
    if (!second.Save()) fuzz::Broken("the second save failed");
    if (engine::FileIO::Read(folder / "prefs.json") != saved) fuzz::Broken("the preferences changed through a load");
    return 0;
}
