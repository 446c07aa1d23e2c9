/*
 * Turns log lines about movies, subtitles and screen effects into short printed traces. The
 * constructor adds a log sink that queues matching Info lines in pending_; AfterFrame empties the
 * queue and prints what TraceOf makes of each, dropping those it does not know. Everything is
 * matched on the wording of the messages, so a change where they are logged silently ends the
 * trace. The sink holds this, so the destructor must remove it.
 */
#include "frontend/headless/StageTraceView.h"

#include <array>
#include <cstdio>
#include <utility>

#include "frontend/headless/GalleryView.h"
#include "frontend/headless/TerminalText.h"
#include "gallery/MovieGallerySlot.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace veyra::frontend {

namespace {

// The title a movie goes by on screen: the one its gallery slot shows.
std::string MovieTitle(engine::World& world, const std::string& movie) {
    // Either field may match, and the first matching slot wins; a movie without a slot goes by its
    // id.
    for (const MovieGallerySlot* slot : world.FindObjectsOfType<MovieGallerySlot>(true))
        if (slot->movie == movie || slot->ID == "Movie/" + movie) return MovieSlotTitle(*slot);
    return movie;
}

// The name between the first pair of quotes, as the movie player writes it.
std::string Quoted(const std::string& line) {
    // A missing opening quote makes close npos too, so one test covers both quotes and gives "".
    const auto open = line.find('\'');
    const auto close = open == std::string::npos ? open : line.find('\'', open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// Matched as prefixes. The " start" keeps rgbShiftIn from also matching rgbShiftInOut, so the
// order of the rows does not matter.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kEffects = {{
    {"Effect: flashInOut start", "[the screen flashes white]"},
    {"Effect: rgbShiftInOut start", "[the picture splits into red and blue, and comes together again]"},
    {"Effect: rgbShiftIn start", "[the picture splits into red and blue]"},
    {"Effect: rgbShiftOut start", "[the picture comes together again]"},
}};

// The ramps say which way they go: "(from 0 to 0.6 in 0.4 s)".
struct Ramp {
    std::string_view start;
    std::string_view rising;
    std::string_view falling;
};
constexpr std::array<Ramp, 2> kRamps = {{
    {"Effect: flashOnce start", "[the screen goes white]", "[the white fades]"},
    {"Effect: customExposure start", "[the light swells]", "[the light settles]"},
}};

// "(from 0 to 0.6" is rising. Equal ends, or a line without readable numbers, count as falling.
bool Rising(const std::string& line) {
    float from = 0;
    float to = 0;
    const auto at = line.find("(from ");
    return at != std::string::npos && std::sscanf(line.c_str() + at, "(from %f to %f", &from, &to) == 2 && to > from;
}

}  // namespace

StageTraceView::StageTraceView()
    : sink_(engine::Log::AddSink([this](const engine::LogLine& line) {
          const std::string& m = line.message;
          if (line.level == engine::LogLevel::Info &&
              (m.starts_with("Movie: ") || m.starts_with("Subtitle: ") || m.starts_with("Effect: ")))
              pending_.push_back(m);
      })) {}

StageTraceView::~StageTraceView() { engine::Log::RemoveSink(sink_); }

std::string StageTraceView::TraceOf(engine::World& world, const std::string& line) {
    if (line.starts_with("Movie: play '")) return "[movie: " + MovieTitle(world, Quoted(line)) + "]";
    if (line.starts_with("Movie: stop '")) return "[movie cut short]";
    if (line.starts_with("Subtitle: ")) return "  ~ " + ReaderText(line.substr(10)) + " ~";
    for (const auto& [start, trace] : kEffects)
        if (line.starts_with(start)) return std::string(trace);
    for (const Ramp& ramp : kRamps)
        if (line.starts_with(ramp.start)) return std::string(Rising(line) ? ramp.rising : ramp.falling);
    return {};
}

void StageTraceView::AfterFrame(TerminalContext& context) {
    if (pending_.empty()) return;
    // The queue is taken over and emptied before printing, so a line logged meanwhile waits for
    // the next frame and does not alter the vector being walked.
    const auto lines = std::move(pending_);
    pending_.clear();
    for (const std::string& line : lines)
        if (std::string trace = TraceOf(context.world, line); !trace.empty()) context.print(trace);
}

}  // namespace veyra::frontend
