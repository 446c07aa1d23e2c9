#pragma once
// Writes every log line to a file, "[game-time] LEVEL message", with the message unchanged at the
// end of the line; flushed per line so a crash loses nothing that was logged. It counts the warnings
// and errors, for the one line a run ends with, and echoes to stderr as much as the run wants there.

#include <cstdio>
#include <functional>
#include <string>

#include "platform/core/Log.h"

namespace veyra::frontend {

// What goes to stderr besides the file. Without a file, everything does.
enum class LogEcho { Nothing, Errors, Everything };

class LogFile {
public:
    // clock gives the game time printed in front of each line.
    LogFile(std::function<double()> clock, LogEcho echo);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // False (with the reason in error) if the file cannot be opened or is not a regular file; its
    // folder must exist. Without a file every line goes to stderr.
    [[nodiscard]] bool Open(const std::string& path, std::string& error);
    // The log on standard output instead of a file (`--log -`): a host that reads the process's
    // output as the log (the browser page's console).
    void OpenStandardOutput();

    // Writes a line to the file only (nothing to stderr, no other sink): for the front end's own
    // verdicts, which it prints to stderr in its own form.
    void Record(engine::LogLevel level, const std::string& message);

    void SetEcho(LogEcho echo) { echo_ = echo; }
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] int warnings() const { return warnings_; }
    [[nodiscard]] int errors() const { return errors_; }
    // "veyra: logged 2 warnings and no errors; the whole log is in PATH"
    [[nodiscard]] std::string Summary() const;

private:
    void Write(const engine::LogLine& line);

    std::function<double()> clock_;
    std::FILE* file_ = nullptr;
    std::string path_;
    LogEcho echo_;
    int warnings_ = 0;
    int errors_ = 0;
    engine::Log::SinkId sink_;
};

}  // namespace veyra::frontend
