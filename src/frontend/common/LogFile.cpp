#include "frontend/common/LogFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace veyra::frontend {

LogFile::LogFile(std::function<double()> clock, bool echoToStderr)
    : clock_(std::move(clock)), echo_(echoToStderr), sink_(engine::Log::AddSink([this](const engine::LogLine& l) { Write(l); })) {}

LogFile::~LogFile() {
    engine::Log::RemoveSink(sink_);
    if (file_) std::fclose(file_);
}

bool LogFile::Open(const std::string& path, std::string& error) {
    std::error_code ec;
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot open log file " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void LogFile::Record(engine::LogLevel level, const std::string& message) {
    if (!file_) return;
    const auto name = engine::LogLevelName(level);
    std::fprintf(file_, "[%9.3f] %-5.*s %s\n", clock_ ? clock_() : 0.0, static_cast<int>(name.size()), name.data(),
                 message.c_str());
    std::fflush(file_);
}

void LogFile::Write(const engine::LogLine& line) {
    const double t = clock_ ? clock_() : 0.0;
    const auto level = engine::LogLevelName(line.level);
    if (file_) {
        std::fprintf(file_, "[%9.3f] %-5.*s %s\n", t, static_cast<int>(level.size()), level.data(), line.message.c_str());
        std::fflush(file_);
    }
    if (echo_ || (!file_ && line.level >= engine::LogLevel::Debug) || line.level >= engine::LogLevel::Error)
        std::fprintf(stderr, "[%9.3f] %-5.*s %s\n", t, static_cast<int>(level.size()), level.data(), line.message.c_str());
}

}  // namespace veyra::frontend
