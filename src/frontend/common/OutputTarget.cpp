/*
 * Decides whether a file named by the user may be written, and makes its folder when that is
 * allowed. The target and the game's folders are first brought to the same canonical form, so that
 * comparing path components is meaningful. The checks run from what already exists at the target,
 * through the game's own files, to the parent folder. The only change made on disk is creating
 * folders, and that comes after every refusal has been ruled out.
 */
#include "frontend/common/OutputTarget.h"

#include <array>
#include <string_view>
#include <sys/stat.h>
#include <system_error>

namespace veyra::frontend {

namespace {

namespace fs = std::filesystem;

// The content folder's configuration and the folders the game reads its content from.
constexpr std::array<std::string_view, 10> kContentEntries{"game.json", "scripts", "scenes",    "text", "images",
                                                           "audio",     "movies",  "subtitles", "Data", "fonts"};

// The target need not exist: links are resolved in the part that does, and the rest is normalised
// as text. If that fails, the whole path is only normalised as text.
fs::path Canonical(const fs::path& path) {
    std::error_code ec;
    fs::path out = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::absolute(path, ec).lexically_normal() : out;
}

// `path` relative to `folder` when it lies inside it (both canonical), else empty.
fs::path Inside(const fs::path& path, const fs::path& folder) {
    // An empty folder means the place is not set and contains nothing. For /c/x/a.txt and /c the
    // result is x/a.txt; for /d/a.txt it begins with "..", so it is outside.
    if (folder.empty()) return {};
    const fs::path relative = path.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..") return {};
    return relative;
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

std::string PrepareOutputTarget(const fs::path& target, const OutputPlaces& places) {
    const std::string name = "'" + target.string() + "'";
    if (target.empty()) return "an empty file name";
    const fs::path resolved = Canonical(target);

    struct stat info {};
    if (::stat(resolved.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return name + " is " + KindOf(info.st_mode) + ", not a file that can be written";
    // A link to nothing would be followed by the write to wherever it points.
    if (::lstat(resolved.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return name + " is a link to a file that does not exist";

    // Only the first component below the content folder is compared, and case counts:
    // scenes/a/b.json is refused, while Fonts/CharacterSet.txt does not match "fonts".
    if (const fs::path relative = Inside(resolved, Canonical(places.content)); !relative.empty()) {
        const std::string first = relative.begin()->string();
        for (const std::string_view entry : kContentEntries)
            if (first == entry)
                return name + " is one of the game's content files (content/" + relative.generic_string() + ")";
    }
    if (const fs::path relative = Inside(resolved, Canonical(places.data)); !relative.empty()) {
        const std::string first = relative.begin()->string();
        // The extension test applies at any depth of the data folder, so logs/run.json is refused
        // and logs/run.txt is not.
        if (first == places.savesFolder || first == "cloud" || resolved.extension() == ".json")
            return name + " is one of the game's save files (" + relative.generic_string() + " in the data folder)";
    }

    const fs::path folder = resolved.parent_path();
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return "";
    if (fs::exists(folder, ec)) return name + ": '" + folder.string() + "' is not a folder";
    bool mayMake = false;
    for (const fs::path& place : places.foldersMayBeMadeIn)
        if (!place.empty() && (!Inside(folder, Canonical(place)).empty() || folder == Canonical(place))) mayMake = true;
    if (!mayMake)
        return name + ": the folder '" + folder.string() + "' does not exist" +
               (places.data.empty() ? "" : " (folders are made only inside the data folder)");
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec))
        return name + ": cannot make the folder '" + folder.string() + "'" + (ec ? ": " + ec.message() : "");
    return "";
}

}  // namespace veyra::frontend
