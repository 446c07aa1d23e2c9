/*
 * Passes each line at or above the minimum level to the installed sinks, or to stderr while there
 * are none. Sinks, ids and the level live in one shared LogState reached through State().
 * LogCapture is a sink tied to an object's lifetime: it registers itself, stores what it receives,
 * and its queries scan that store.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

struct SinkEntry {
    Log::SinkId id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    Log::SinkId nextId = 1;
    LogLevel minimum = LogLevel::Debug;
};

// Built on first use, so a line logged during another file's static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "DEBUG";
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARN";
        case LogLevel::Error: return "ERROR";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    if (level < state.minimum) return;
    LogLine line{level, std::string(message)};
    if (state.sinks.empty()) {
        // %s needs terminated text: the level names are literals, and line.message is an owned
        // string.
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level).data(), line.message.c_str());
        return;
    }
    // A sink may add or remove sinks while it runs; walk a copy.
    const auto sinks = state.sinks;
    // A sink removed during this walk still gets this line; one added starts with a later line.
    for (const auto& entry : sinks) entry.sink(line);
}

Log::SinkId Log::AddSink(Sink sink) {
    auto& state = State();
    const SinkId id = state.nextId++;
    state.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(SinkId id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }

// lines_ is declared before id_, so it exists before the sink is registered.
LogCapture::LogCapture() : id_(Log::AddSink([this](const LogLine& line) { lines_.push_back(line); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& line : lines_) out.push_back(line.message);
    return out;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.level == level) out.push_back(line.message);
    return out;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsExact(std::string_view message) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.message == message; });
}

// Counts lines, not occurrences: "a a" counts once for "a", and an empty text matches every line.
std::size_t LogCapture::Count(std::string_view text) const {
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.message.find(text) != std::string::npos; }));
}

bool LogCapture::HasErrors() const {
    return std::any_of(lines_.begin(), lines_.end(), [](const LogLine& l) { return l.level == LogLevel::Error; });
}

}  // namespace engine
