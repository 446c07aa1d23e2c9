// Save repair of slot 1, given any text in its place: it never crashes, a repair it reports is a
// record that passes the damage test, and a repair it does not report leaves the file as it was.

#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/core/FileIO.h"
#include "platform/script/state/GameStateMap.h"
#include "saves/SaveRepair.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::filesystem::path folder = fuzz::Scratch() / "Saves";
    const std::string_view text = fuzz::Text(data, size);
    if (!engine::FileIO::WriteAtomic(folder / "1.json", text)) fuzz::Broken("cannot write the slot");
    static const veyra::GameSaveRepair repair(
        engine::SaveSlotManager<engine::GameStateMap>(folder, engine::SaveFormat::Text));
    auto task = repair.TryFixSaveData("1");
    if (!task.IsCompleted()) fuzz::Broken("the repair did not finish within the call");
    const bool repaired = task.Result();
    const auto after = engine::FileIO::Read(folder / "1.json");
    if (!after) fuzz::Broken("the slot is gone");
    if (!repaired) {
        if (*after != text) fuzz::Broken("a repair that failed changed the file");
        return 0;
    }
    const auto record = engine::GameStateMap::FromJsonText(*after);
    if (!record || !veyra::LoadDataSuccess(*record)) fuzz::Broken("a reported repair is not a sound record");
    return 0;
}
