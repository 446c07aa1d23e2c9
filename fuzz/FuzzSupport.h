#pragma once
// Shared pieces of the fuzz targets: a scratch folder kept for the whole run, quiet logging, and
// a hard stop for a broken invariant (libFuzzer keeps the input that caused it).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/core/Log.h"

namespace fuzz {

// A folder of its own, made once per process and left for the next input. In memory when the
// machine has /dev/shm: every save is flushed to disk, which would otherwise set the pace.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::filesystem::path p = base / ("veyra-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

inline void Quiet() {
    static const bool done = [] {
        (void)engine::Log::AddSink([](const engine::LogLine&) {});
        return true;
    }();
    (void)done;
}

[[noreturn]] inline void Broken(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
