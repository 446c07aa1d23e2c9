#include "platform/core/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/HugePages.h"
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

namespace engine::FileIO {

namespace fs = std::filesystem;

namespace {

// The failure plan. Main thread only, like every caller of FileIO.
struct FailurePlan {
    int failAt = 0;  // 0: nothing planned
    int count = 0;
    int error = 0;
    bool sticky = false;
    bool happened = false;
};
FailurePlan plan;

// True (with errno set) when this operation is the one to fail.
bool Injected(Operation) {
    if (plan.failAt == 0) return false;
    ++plan.count;
    if (plan.count == plan.failAt || (plan.sticky && plan.count > plan.failAt)) {
        plan.happened = true;
        errno = plan.error;
        return true;
    }
    return false;
}

int OpenFile(const char* path, int flags, mode_t mode = 0) {
    if (Injected(Operation::Open)) return -1;
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool Flush(int fd) {
    if (Injected(Operation::Flush)) return false;
    return ::fsync(fd) == 0;
}

bool RenameFile(const fs::path& from, const fs::path& to) {
    if (Injected(Operation::Rename)) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const fs::path& path) {
    if (Injected(Operation::Remove)) return false;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// The failure of an operation on `file`, with errno's reason after `what`.
Error Failed(const fs::path& file, const std::string& what) {
    const int number = errno;
    Error error = engine::Fail(Reason(what)).About(file.string());
    error.systemError = number;
    return error;
}

}  // namespace

void FailNthOperation(int n, int error, bool sticky) { plan = FailurePlan{n < 0 ? 0 : n, 0, error, sticky, false}; }

int OperationCount() { return plan.count; }

bool InjectedFailureHappened() { return plan.happened; }

namespace {

// The whole file into a string or a byte vector, whichever the caller keeps: reading into one and
// copying into the other touched every page twice (pictures are read at every start and lint).
template <typename Buffer>
Expected<Buffer> ReadWhole(const fs::path& path) {
    auto file = Reader::Open(path);
    if (!file) return file.error();
    // One read of the whole size: saves of a few MiB are read at start-up, where it shows.
    Buffer data;
    data.reserve(file->size());
    AdviseHugePages(data.data(), data.capacity());
    data.resize(file->size());
    std::size_t done = 0;
    char spill[4096];
    for (;;) {
        // Past the stated size, read into a small buffer first: at the end of the file this finds
        // nothing, and the string is never grown (and copied) just to learn that.
        const bool full = done == data.size();
        const auto n =
            full ? file->Read(spill) : file->Read({reinterpret_cast<char*>(data.data()) + done, data.size() - done});
        if (!n) return n.error();
        if (*n == 0) break;
        if (full) data.insert(data.end(), spill, spill + *n);
        done += *n;
    }
    data.resize(done);
    return data;
}

}  // namespace

Expected<std::string> Read(const fs::path& path) { return ReadWhole<std::string>(path); }

Expected<std::vector<std::uint8_t>> ReadBytes(const fs::path& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

Expected<void> SyncDirectory(const fs::path& folder) {
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    const int fd = OpenFile(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failed(dir, "cannot open the folder " + dir.string());
    Expected<void> done = Flush(fd) ? Ok() : Expected<void>(Failed(dir, "cannot flush the folder " + dir.string()));
    ::close(fd);
    return done;
}

namespace {

constexpr std::string_view kTempSuffix = ".tmp";

// "<name>.<pid>-<n>.tmp": the process that wrote a temporary is in its name, so a later write can
// tell one left by a process that is gone (a kill, a power cut) from one being written right now.
std::optional<pid_t> TemporaryOwner(std::string_view entry, std::string_view name) {
    if (entry.size() <= name.size() + 1 + kTempSuffix.size() || !entry.starts_with(name) || entry[name.size()] != '.' ||
        !entry.ends_with(kTempSuffix))
        return std::nullopt;
    std::string_view middle = entry.substr(name.size() + 1, entry.size() - name.size() - 1 - kTempSuffix.size());
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == middle.size()) return std::nullopt;
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(middle.substr(0, dash)) || !digits(middle.substr(dash + 1)) || dash > 9) return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(middle.substr(0, dash))));
}

// Removes what earlier writes of `path` left beside it: the old fixed "<name>.tmp" (whatever it is
// now: a file, a planted link or a FIFO; a folder is left alone) and the temporaries of processes
// that no longer run. Only names are removed, never what a link points to. Best effort: a
// temporary that stays is never read as a save.
void RemoveStaleTemporaries(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string name = path.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        bool stale = entry == name + std::string(kTempSuffix);
        if (!stale) {
            const auto owner = TemporaryOwner(entry, name);
            stale = owner && (*owner == ::getpid() || (::kill(*owner, 0) != 0 && errno == ESRCH));
        }
        if (!stale) continue;
        std::error_code typeError;
        if (fs::symlink_status(it->path(), typeError).type() == fs::file_type::directory) continue;
        ::unlink(it->path().c_str());
    }
}

// Creates a temporary beside `path` under a name nothing has used: created with O_EXCL and
// O_NOFOLLOW, so nothing already at a name is opened, followed or reused. -1 with errno set.
int CreateTemporary(const fs::path& path, fs::path& temp) {
    static std::atomic<unsigned> counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path.string() + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) +
               std::string(kTempSuffix);
        const int fd = OpenFile(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

Expected<void> WriteAtomic(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    RemoveStaleTemporaries(path);
    fs::path temp;
    const auto abandon = [&](const std::string& what, int fd) {
        Error failure = Failed(path, what);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());  // best effort; a stray temporary is never read as a save
        return failure;
    };
    const int fd = CreateTemporary(path, temp);
    if (fd < 0) return Failed(path, "cannot create a temporary file beside " + path.string());
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = Injected(Operation::Write) ? -1 : ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write " + temp.string(), fd);
        }
        written += static_cast<std::size_t>(n);
    }
    if (!Flush(fd)) return abandon("cannot flush " + temp.string(), fd);
    if (::close(fd) != 0) return abandon("cannot write " + temp.string(), -1);
    if (!RenameFile(temp, path)) return abandon("cannot replace " + path.string(), -1);
#if defined(__EMSCRIPTEN__)
    // In a browser the data folder lives in memory and is copied to IndexedDB (the page's
    // veyraPersist, which queues the copy at once and never writes a file half).
    EM_ASM({
        if (Module.veyraPersist) Module.veyraPersist();
    });
#endif
    // The rename is only durable once the folder's entry is on disk. The new file is in place
    // either way; a failure here is still reported, since a power cut could undo it.
    return SyncDirectory(path.has_parent_path() ? path.parent_path() : fs::path("."));
}

Expected<void> WriteAtomic(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    return WriteAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Expected<fs::path> MoveAside(const fs::path& path, std::string_view suffix) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        fs::path target = path.string() + "." + std::string(suffix) + (n == 1 ? "" : "-" + std::to_string(n));
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        if (!RenameFile(path, target)) {
            Error error = Failed(path, "");
            error.message = std::strerror(error.systemError);
            return error;
        }
        return target;
    }
    return engine::Fail("every name beside it is taken").About(path.string());
}

Expected<void> Remove(const fs::path& path) {
    if (!RemoveFile(path)) return Failed(path, "cannot remove " + path.string());
    return Ok();
}

Expected<Reader> Reader::Open(const fs::path& path) {
    // Opened without blocking: a FIFO would otherwise wait for a writer that never comes. Checked
    // as a regular file before a single byte is read.
    const int fd = OpenFile(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Failed(path, "cannot open " + path.string());
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        Error why = Failed(path, "cannot read " + path.string());
        ::close(fd);
        return why;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return engine::Fail(path.string() + " is not a regular file").About(path.string());
    }
    return Reader(fd, static_cast<std::size_t>(info.st_size), path.string());
}

Reader::Reader(Reader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), name_(std::move(other.name_)) {}

Reader::~Reader() {
    if (fd_ >= 0) ::close(fd_);
}

Expected<std::size_t> Reader::Read(std::span<char> into) {
    for (;;) {
        const ssize_t n = ::read(fd_, into.data(), into.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return Failed(name_, "cannot read " + name_);
    }
}

}  // namespace engine::FileIO
