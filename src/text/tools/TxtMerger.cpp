/*
 * Gathers the .txt files below the listed folders and joins them in memory into one text, which
 * then replaces the target in a single write. MergeTxtFiles checks the two settings first, takes
 * its ordered list from CollectFiles and returns how many files it joined. Its failures go through
 * Failed, which logs the message and hands it back as the error.
 */
#include "text/tools/TxtMerger.h"

#include <algorithm>
#include <system_error>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace veyra {

namespace {

namespace fs = std::filesystem;

engine::Expected<std::size_t> Failed(std::string message) {
    engine::Log::Error(message);
    return engine::Fail(std::move(message));
}

// Two spellings of one file (relative, with "..", through a link) count as the same file.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // equivalent needs files that are on disk, so a target not yet written is compared by its
    // normalized path instead.
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

}  // namespace

std::vector<fs::path> TxtMerger::CollectFiles() const {
    std::vector<fs::path> files;
    for (const std::string& folder : sourceFolderPaths) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            engine::Log::Warning("源文件夹不存在，已跳过：" + folder);
            continue;
        }
        std::vector<fs::path> found;
        // An error while stepping ends this folder's walk; the files found up to then are kept,
        // and the warning below tells that the list is incomplete.
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_regular_file(ec) && it->path().extension() == ".txt") found.push_back(it->path());
        }
        if (ec) engine::Log::Warning("源文件夹读取不完整：" + folder + ": " + ec.message());
        std::sort(found.begin(), found.end());
        for (fs::path& file : found)
            if (targetFilePath.empty() || !SameFile(file, targetFilePath)) files.push_back(std::move(file));
    }
    return files;
}

engine::Expected<std::size_t> TxtMerger::MergeTxtFiles() const {
    if (sourceFolderPaths.empty()) return Failed("源文件夹列表为空，请添加至少一个源文件夹路径。");
    if (targetFilePath.empty()) return Failed("没有目标文件路径，请设置 targetFilePath。");
    const std::vector<fs::path> files = CollectFiles();
    if (files.empty()) return Failed("未找到任何 .txt 文件，无法合并。");

    const fs::path target(targetFilePath);
    std::error_code ec;
    if (fs::exists(target, ec)) {
        if (fs::is_directory(target, ec)) return Failed("目标路径是一个文件夹：" + targetFilePath);
        engine::Log::Info("目标文件已存在，合并完成后替换...");
    }

    // The whole text is built before the target is touched, so a source that can't be read ends
    // the merge with nothing written.
    std::string merged;
    for (const fs::path& file : files) {
        auto text = engine::FileIO::Read(file);
        if (!text) return Failed("无法读取源文件：" + file.string());
        // Left in, the byte-order mark of a later file would end up in the middle of the merged
        // text.
        if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
        merged += *text;
        // A file a.txt holding "x" becomes "x\n--- End of a.txt ---\n\n".
        merged += "\n--- End of " + file.filename().string() + " ---\n";
        merged += '\n';
    }

    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) return Failed("无法创建目标文件夹：" + target.parent_path().string() + ": " + ec.message());
    if (const auto written = engine::FileIO::WriteAtomic(target, merged); !written)
        return Failed("无法写入目标文件：" + written.message());
    engine::Log::Info("所有 .txt 文件已成功合并到：" + targetFilePath);
    return files.size();
}

}  // namespace veyra
