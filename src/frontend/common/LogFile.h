#pragma once
// Writes every log line to a file, "[game-time] LEVEL message", with the message unchanged at the
// end of the line; flushed per line so a crash loses nothing that was logged.

#include <cstdio>
#include <functional>
#include <string>

#include "platform/core/Log.h"

namespace veyra::frontend {

class LogFile {
public:
    // clock gives the game time printed in front of each line.
    LogFile(std::function<double()> clock, bool echoToStderr);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // False (with the reason in error) if the file cannot be opened.
    [[nodiscard]] bool Open(const std::string& path, std::string& error);

    // Writes a line to the file only (nothing to stderr, no other sink): for the front end's own
    // verdicts, which it prints to stderr in its own form.
    void Record(engine::LogLevel level, const std::string& message);

private:
    void Write(const engine::LogLine& line);

    std::function<double()> clock_;
    std::FILE* file_ = nullptr;
    bool echo_;
    engine::Log::SinkId sink_;
};

}  // namespace veyra::frontend
