/*
 * Takes the engine's log lines through a sink registered in the constructor, counts warnings and
 * errors, and prints each line to the file, to stderr or to both. Until Open() or
 * OpenStandardOutput() has set a destination, lines go to stderr and are in no file. Record()
 * shares the counters and the file but does not pass through the sink. Summary() turns the
 * counters and the path into the closing line.
 */
#include "frontend/common/LogFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veyra::frontend {

// The sink is registered last, because sink_ is the last member declared; a line that arrives at
// once finds the clock, the echo setting and the counters ready.
LogFile::LogFile(std::function<double()> clock, LogEcho echo)
    : clock_(std::move(clock)),
      echo_(echo),
      sink_(engine::Log::AddSink([this](const engine::LogLine& l) { Write(l); })) {}

LogFile::~LogFile() {
    // The sink goes first, so no line can reach a closed file. Standard output belongs to the
    // process and is only flushed.
    engine::Log::RemoveSink(sink_);
    if (file_ && file_ != stdout)
        std::fclose(file_);
    else if (file_)
        std::fflush(file_);
}

void LogFile::OpenStandardOutput() {
    file_ = stdout;
    path_ = "standard output";
}

bool LogFile::Open(const std::string& path, std::string& error) {
    // Opened without waiting and truncated only once it is known to be a plain file: a FIFO under
    // the log's name would otherwise hold the start until someone reads it, and a device would be
    // cut short.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open log file " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "cannot open log file " + path + ": not a regular file";
        return false;
    }
    // Opening with "w" through fdopen does not truncate, hence the ftruncate. The error text is
    // built before close(), which may change errno.
    if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        !(file_ = ::fdopen(fd, "w"))) {
        error = "cannot open log file " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    path_ = path;
    return true;
}

namespace {
std::string Count(int n, const char* one, const char* many) {
    if (n == 0) return std::string("no ") + many;
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

std::string LogFile::Summary() const {
    std::string line =
        "veyra: logged " + Count(warnings_, "warning", "warnings") + " and " + Count(errors_, "error", "errors");
    if (!path_.empty()) line += "; the whole log is in " + path_;
    return line;
}

void LogFile::Record(engine::LogLevel level, const std::string& message) {
    if (level == engine::LogLevel::Warning) ++warnings_;
    if (level >= engine::LogLevel::Error) ++errors_;
    if (!file_) return;
    const auto name = engine::LogLevelName(level);
    // The precision bounds the name by its size, so it needs no terminating zero. A time of 12.5
    // prints as "[   12.500]".
    std::fprintf(file_, "[%9.3f] %-5.*s %s\n", clock_ ? clock_() : 0.0, static_cast<int>(name.size()), name.data(),
                 message.c_str());
    std::fflush(file_);
}

void LogFile::Write(const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Warning) ++warnings_;
    if (line.level >= engine::LogLevel::Error) ++errors_;
    const double t = clock_ ? clock_() : 0.0;
    const auto level = engine::LogLevelName(line.level);
    if (file_) {
        std::fprintf(file_, "[%9.3f] %-5.*s %s\n", t, static_cast<int>(level.size()), level.data(),
                     line.message.c_str());
        std::fflush(file_);
    }
    // Standard output counts as a file here, so the echo setting still applies to it.
    const bool echo =
        !file_ || echo_ == LogEcho::Everything || (echo_ == LogEcho::Errors && line.level >= engine::LogLevel::Error);
    if (echo)
        std::fprintf(stderr, "[%9.3f] %-5.*s %s\n", t, static_cast<int>(level.size()), level.data(),
                     line.message.c_str());
}

}  // namespace veyra::frontend
