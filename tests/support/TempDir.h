#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it on exit.

#include <filesystem>
#include <optional>
#include <string>

namespace engine::testing {

// A file's text as a test looks at it: nullopt when it is not there or cannot be read.
[[nodiscard]] std::optional<std::string> FileText(const std::filesystem::path& file);

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& rest) const { return path_ / rest; }

private:
    std::filesystem::path path_;
};

}  // namespace engine::testing
