/*
 * Gives tests a scratch folder that goes away with its owner, and reads files back as optional
 * text, so absence can be compared like a value.
 */
#include "support/TempDir.h"

#include <atomic>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

#include "platform/core/FileIO.h"

namespace engine::testing {

std::optional<std::string> FileText(const std::filesystem::path& file) {
    auto text = FileIO::Read(file);
    if (!text) return std::nullopt;
    return std::move(text).value();
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("veyra-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                        std::to_string(rd() % 100000));
        // False means the folder already existed, so a name in use is not shared and another is
        // drawn.
        if (std::filesystem::create_directories(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace engine::testing
