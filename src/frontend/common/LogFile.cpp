/*
 * Copies engine log lines to a file and to stderr and counts the warnings and errors among them.
 * The constructor registers Write as a log sink, so counting and echoing begin before Open adds a
 * file. Record puts a line into that file without going through the log, but shares the counters
 * that Summary reports.
 */
#include "frontend/common/LogFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace veyra::frontend {

// sink_ is the last member declared, so all that Write uses is initialized before the log can call
// it.
LogFile::LogFile(std::function<double()> clock, LogEcho echo)
    : clock_(std::move(clock)), echo_(echo), sink_(engine::Log::AddSink([this](const engine::LogLine& l) { Write(l); })) {}

LogFile::~LogFile() {
    // The sink goes first, so that no line can reach Write once the file is closed.
    engine::Log::RemoveSink(sink_);
    if (file_) std::fclose(file_);
}

bool LogFile::Open(const std::string& path, std::string& error) {
    std::error_code ec;
    const std::filesystem::path p(path);
    // A failure to create the folders is not examined here; it shows when fopen fails. Mode "w"
    // empties an existing log.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot open log file " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    return true;
}

namespace {
std::string Count(int n, const char* one, const char* many) {
    // Zero takes the plural: 0 gives "no errors", 1 gives "1 error", 3 gives "3 errors".
    if (n == 0) return std::string("no ") + many;
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

std::string LogFile::Summary() const {
    std::string line = "veyra: logged " + Count(warnings_, "warning", "warnings") + " and " + Count(errors_, "error", "errors");
    if (!path_.empty()) line += "; the whole log is in " + path_;
    return line;
}

void LogFile::Record(engine::LogLevel level, const std::string& message) {
    if (level == engine::LogLevel::Warning) ++warnings_;
    if (level >= engine::LogLevel::Error) ++errors_;
    // The counting is done by now, so a verdict counts even when no file is open.
    if (!file_) return;
    const auto name = engine::LogLevelName(level);
    // The level name is passed with its length, so it need not end in a NUL, and is padded to five
    // columns. A time of 12.5 prints as "[   12.500]".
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
        std::fprintf(file_, "[%9.3f] %-5.*s %s\n", t, static_cast<int>(level.size()), level.data(), line.message.c_str());
        std::fflush(file_);
    }
    // With a file open and echo_ at Errors, a warning stays in the file while an error goes to
    // both.
    const bool echo = !file_ || echo_ == LogEcho::Everything ||
                      (echo_ == LogEcho::Errors && line.level >= engine::LogLevel::Error);
    if (echo)
        std::fprintf(stderr, "[%9.3f] %-5.*s %s\n", t, static_cast<int>(level.size()), level.data(), line.message.c_str());
}

}  // namespace veyra::frontend
