#pragma once
// Authoring tool: concatenates every .txt file below a list of folders into one file. After each
// file's content comes "\n--- End of <file name> ---\n" and a line break, so the separator starts on
// a line of its own even when a file does not end with one.
//
// Folders are read in list order and, inside each, files in path order (sorted, so two runs over
// the same folders give the same file). A missing folder is skipped with a warning. The target is
// never merged into itself, even when it lies inside a source folder, and the previous target is
// replaced only once the new one is complete: a failure leaves it as it was.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Expected.h"

namespace veyra {

class TxtMerger {
public:
    std::vector<std::string> sourceFolderPaths;
    std::string targetFilePath;

    // The files that would be merged, in order.
    [[nodiscard]] std::vector<std::filesystem::path> CollectFiles() const;
    // The number of files merged. Errors are logged as well as returned.
    [[nodiscard]] engine::Expected<std::size_t> MergeTxtFiles() const;
};

}  // namespace veyra
