#pragma once
// Where the front end and the tools may write a file the player or a writer names on the command
// line or in an input script (--log FILE, screenshot FILE, the tools' --out and --target).
//
// Such a name is someone's typing, and a slip must not cost a save or a content file. A target is
// refused when something that is not a regular file is there (a folder, a FIFO, a device: writing
// would block, truncate a device or fail half-way), or when it is one of the game's own files: the
// configuration and everything in the content folders the game reads, and the saves, preferences
// and cloud stand-in of the data folder. Symbolic links are followed before the check, so a link
// does not make a save look like a log. Missing folders on the way are only made inside the places
// given as writable (the data folder); elsewhere the folder must exist.

#include <filesystem>
#include <string>
#include <vector>

namespace veyra::frontend {

struct OutputPlaces {
    std::filesystem::path content{};  // the game's content folder (empty: none)
    std::filesystem::path data{};     // the data folder (empty: none)
    std::string savesFolder = "Saves";
    // Folders under which missing folders may be made for the target.
    std::vector<std::filesystem::path> foldersMayBeMadeIn{};
};

// "" when `target` may be written (its folder then exists), else why not, naming the target.
[[nodiscard]] std::string PrepareOutputTarget(const std::filesystem::path& target, const OutputPlaces& places);

}  // namespace veyra::frontend
