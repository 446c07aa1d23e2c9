#include "platform/core/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine::FileIO {

namespace fs = std::filesystem;

std::optional<std::string> ReadText(const fs::path& path) {
    // One read of the whole size: saves of a few MiB are read at start-up, where it shows.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    data.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    char spill[4096];
    for (;;) {
        // Past the stated size, read into a small buffer first: at the end of the file this finds
        // nothing, and the string is never grown (and copied) just to learn that.
        const bool full = done == data.size();
        const ssize_t n = full ? ::read(fd, spill, sizeof spill) : ::read(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (full) data.append(spill, static_cast<std::size_t>(n));
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return data;
}

std::optional<std::vector<std::uint8_t>> ReadBytes(const fs::path& path) {
    auto text = ReadText(path);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

namespace {

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool WriteAtomic(const fs::path& path, std::string_view bytes, std::string* error) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create " + temp.string());
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(error, "cannot write " + temp.string());
            ::close(fd);
            fs::remove(temp, ec);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        Fail(error, "cannot flush " + temp.string());
        ::close(fd);
        fs::remove(temp, ec);
        return false;
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Fail(error, "cannot replace " + path.string());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool WriteAtomic(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    return WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

std::optional<fs::path> MoveAside(const fs::path& path, std::string_view suffix) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        fs::path target = path.string() + "." + std::string(suffix) + (n == 1 ? "" : "-" + std::to_string(n));
        if (fs::exists(target, ec)) continue;
        fs::rename(path, target, ec);
        if (ec) return std::nullopt;
        return target;
    }
    return std::nullopt;
}

}  // namespace engine::FileIO
