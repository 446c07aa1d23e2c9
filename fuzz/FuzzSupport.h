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

// Two trees alike down to every node's type, which their printed forms do not show (0 signed or
// unsigned, 1.0 and 1 as written).
template <typename Json>
bool SameTree(const Json& a, const Json& b) {
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (x.key() != y.key() || !SameTree(x.value(), y.value())) return false;
        return true;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!SameTree(a[i], b[i])) return false;
        return true;
    }
    return a.dump() == b.dump();
}

}  // namespace fuzz
