#pragma once
// File reading and writing for everything the game stores. Writes are whole or not at all: the
// bytes go to a temporary file beside the target, are flushed to disk, and replace the target with
// one rename, so a crash mid-write leaves the old file intact.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace FileIO {

// The file's bytes, or nullopt when it is missing or unreadable.
[[nodiscard]] std::optional<std::string> ReadText(const std::filesystem::path& path);
[[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path);

// Returns false (with the reason in *error when given) if the file could not be replaced.
[[nodiscard]] bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
[[nodiscard]] bool WriteAtomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                               std::string* error = nullptr);

// Moves a file out of the way under a name that does not exist yet ("name.damaged",
// "name.damaged-2", …) and returns that name, or nullopt if it could not be moved.
[[nodiscard]] std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view suffix);

}  // namespace FileIO

}  // namespace engine
