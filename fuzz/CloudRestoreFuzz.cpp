// The cloud package from the game service, cut into records anywhere: the restore never crashes,
// every save file afterwards is either its old text or a text the state service reads as the
// record of its place (and holds nothing of another kind), a package refused as out of order
// changes no file, and an upload of the result restores to the same files again.

#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/core/FileIO.h"
#include "platform/core/World.h"
#include "saves/SaveData.h"

namespace {

using veyra::SaveData;

// Each holds the records its kind is told apart by, so a mutated package can move them around.
const std::string kLocal[] = {
    R"({"serviceStates":{"engine::AudioManager":{"bgmVolume":1}},"customStates":{"local":"settings"}})",
    R"({"serviceStates":{"engine::UnlockableManager":{"items":{}}},"customStates":{"G_END1":"True"}})",
    R"({"serviceStates":{"engine::ScriptPlayer":{}},"playbackSpot":{"scriptName":"Prologue","lineIndex":3}})"};

engine::Expected<std::string> File(std::size_t k) {
    return engine::FileIO::Read(SaveData::FullPath() / SaveData::paths[k]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    const std::filesystem::path folder = fuzz::Scratch() / "Saves";
    std::filesystem::remove_all(folder);
    // The save state is the world's: each input starts from what a new process has.
    engine::World world{engine::WorldOptions{.dataPath = fuzz::Scratch().string()}};
    SaveData::SetFullPath(folder);
    for (std::size_t k = 0; k < 3; ++k)
        if (!engine::FileIO::WriteAtomic(folder / SaveData::paths[k], kLocal[k]))
            fuzz::Broken("cannot write a local save");

    // The first byte cuts the rest into that many records (1 to 4); the package ends in "$", as
    // the download only completes on a record that does.
    std::string package(fuzz::Text(data + 1, size - 1));
    if (package.empty() || package.back() != '$') package += '$';
    const std::size_t records = 1 + data[0] % 4;
    SaveData::byteList().clear();
    std::size_t from = 0;
    for (std::size_t r = 0; r < records; ++r) {
        const std::size_t to =
            r + 1 == records ? package.size() : std::min(package.size(), from + package.size() / records);
        SaveData::byteList().emplace_back(package.begin() + static_cast<std::ptrdiff_t>(from),
                                          package.begin() + static_cast<std::ptrdiff_t>(to));
        from = to;
    }
    if (SaveData::Digest(SaveData::byteList()) != SaveData::Digest(package))
        fuzz::Broken("the digest depends on the cut");
    SaveData::Reassemble();
    const auto outcome = SaveData::RestoreFiles();

    for (std::size_t k = 0; k < 3; ++k) {
        if (outcome == SaveData::RestoreOutcome::Refused && File(k) != kLocal[k])
            fuzz::Broken(std::string(SaveData::paths[k]) + " changed although the package was refused");
        const auto text = File(k);
        if (!text) fuzz::Broken(std::string(SaveData::paths[k]) + " is gone");
        if (*text != kLocal[k] && !SaveData::CheckText(k, *text))
            fuzz::Broken(std::string(SaveData::paths[k]) + " holds a text its reader refuses");
    }

    // Up and down again: the files the restore left are what the next device gets.
    if (!SaveData::JsonFileToByteArray()) fuzz::Broken("the restored folder cannot be uploaded");
    std::array<std::string, 3> before;
    for (std::size_t k = 0; k < 3; ++k) before[k] = *File(k);
    SaveData::Reassemble();
    if (SaveData::RestoreFiles() != SaveData::RestoreOutcome::Restored)
        fuzz::Broken("its own package did not restore whole");
    for (std::size_t k = 0; k < 3; ++k) {
        const auto text = File(k);
        if (!text || !SaveData::CheckText(k, *text)) fuzz::Broken("its own package restored a text the reader refuses");
        if (*text != before[k] && before[k].find_first_of("&$") == std::string::npos)
            fuzz::Broken(std::string(SaveData::paths[k]) + " changed through an upload and a restore");
    }
    return 0;
}
