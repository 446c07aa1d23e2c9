#pragma once
// File reading and writing for everything the game stores. Writes are whole or not at all: the
// bytes go to a temporary file beside the target, are flushed to disk, replace the target with one
// rename, and the folder is flushed after the rename, so a crash or a power cut at any moment
// leaves either the old file or the new one, complete, under the target's name.
//
// The temporary is "<name>.<pid>-<n>.tmp", created fresh (O_EXCL, O_NOFOLLOW): whatever already
// stands at a temporary name (a link planted there, a FIFO, a stale file) is never opened, followed
// or written through. Each write first removes what earlier writes of the same file left: the old
// fixed "<name>.tmp" and temporaries of processes that no longer run.
//
// Reads open only regular files: a FIFO, a device or a folder under a save's name reads as
// unreadable at once instead of blocking the game.
//
// For tests there is a seam that fails the Nth file operation (open, write, flush, rename, remove)
// from now on with a chosen error, as a full disk or a failing card would.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Expected.h"

namespace engine {

namespace FileIO {

// Every call that can fail returns Expected: the value, or an Error naming the file (Error::file)
// with the reason in its message ("cannot open saves/1.json: No such file or directory",
// "saves/1.json is not a regular file") and the system's errno in Error::systemError. Nothing here
// logs: the caller decides.

// The file's bytes: missing, not a regular file and unreadable files are failures.
[[nodiscard]] Expected<std::string> Read(const std::filesystem::path& path);
[[nodiscard]] Expected<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path);

// Replaces the file, whole; on failure the old file is untouched.
[[nodiscard]] Expected<void> WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
[[nodiscard]] Expected<void> WriteAtomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// Moves a file out of the way under a name that does not exist yet ("name.damaged",
// "name.damaged-2", …) and returns that name. Its callers word the line themselves ("… could not be
// moved aside: …"), so the failure's message is the reason alone ("Permission denied").
[[nodiscard]] Expected<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view suffix);

// A file read from start to end a piece at a time, by Read's rules (a regular file, opened without
// blocking; Read itself reads through one). For files read once and not kept — a long script
// checked line by line — which then never need room for the whole file.
class Reader {
public:
    [[nodiscard]] static Expected<Reader> Open(const std::filesystem::path& path);
    Reader(Reader&& other) noexcept;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    Reader& operator=(Reader&&) = delete;
    ~Reader();
    // Fills the front of `into` with the next bytes: how many, 0 at the end of the file.
    [[nodiscard]] Expected<std::size_t> Read(std::span<char> into);
    // The file's size when it was opened (it may grow or shrink while it is read).
    [[nodiscard]] std::size_t size() const { return size_; }

private:
    Reader(int fd, std::size_t size, std::string name) : fd_(fd), size_(size), name_(std::move(name)) {}
    int fd_;
    std::size_t size_;
    std::string name_;
};

// Removes a file; succeeds when it is gone afterwards (also when there was none).
Expected<void> Remove(const std::filesystem::path& path);

// Flushes a folder's entries (names created, renamed or removed in it) to disk.
Expected<void> SyncDirectory(const std::filesystem::path& folder);

// --- failure injection (tests) -------------------------------------------------------------------
enum class Operation : std::uint8_t { Open, Write, Flush, Rename, Remove };

// From now on, the nth operation (1 = the next one) fails with errno `error` (EIO, ENOSPC, EROFS …),
// and so does every later one when `sticky` (a disk that stays full). n = 0 switches it off.
void FailNthOperation(int n, int error, bool sticky = false);
// Operations counted since the last FailNthOperation call.
[[nodiscard]] int OperationCount();
// True once the planned failure has happened.
[[nodiscard]] bool InjectedFailureHappened();

}  // namespace FileIO

}  // namespace engine
