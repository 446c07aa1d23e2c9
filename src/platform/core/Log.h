#pragma once
// Logging for the engine and the game. Messages are never altered: sinks receive the exact text,
// and formatting (time stamps, level names) is added only around it by the sink that writes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : std::uint8_t { Debug, Info, Warning, Error };

[[nodiscard]] std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string message;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;
    using SinkId = int;

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Sinks are called in the order they were added. While at least one sink is installed the
    // default stderr sink stays quiet, so a front end or a test decides where lines go.
    [[nodiscard]] static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);

    // Lines below this level are dropped before any sink sees them (default: Debug, nothing dropped).
    static void SetMinimumLevel(LogLevel level);
};

// Installs a sink for its lifetime and keeps every line, so a test can assert exact texts.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<LogLine>& Lines() const { return lines_; }
    [[nodiscard]] std::vector<std::string> Messages() const;
    [[nodiscard]] std::vector<std::string> Messages(LogLevel level) const;
    [[nodiscard]] bool Contains(std::string_view text) const;
    [[nodiscard]] bool ContainsExact(std::string_view message) const;
    [[nodiscard]] std::size_t Count(std::string_view text) const;
    [[nodiscard]] bool HasErrors() const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Log::SinkId id_;
};

}  // namespace engine
