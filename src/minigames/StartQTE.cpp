#include "minigames/StartQTE.h"

#include <cmath>
#include <stdexcept>

#include "minigames/QTEUI.h"
#include "platform/script/player/CommandSupport.h"
#include "platform/script/ui/UIManager.h"

namespace veyra {

namespace {

bool Valid(float value) { return std::isfinite(value) && value >= 0; }

std::string ListProblem(const std::vector<float>& values, const char* name, bool positive) {
    if (values.size() != 2)
        return std::string(name) + " needs two values (smallest, largest), got " + std::to_string(values.size());
    for (const float v : values)
        if (!Valid(v) || (positive && v == 0))
            return std::string(name) + " values must be numbers " + (positive ? "above 0" : "of 0 or more");
    if (values[0] > values[1]) return std::string(name) + " must give the smallest value first";
    return {};
}

}  // namespace

// Every problem of the values given; with `all`, missing values count as wrong too (a command built
// without a script line has nothing the player checked).
static std::vector<std::string> Problems(const StartQTE& c, bool all) {
    std::vector<std::string> problems;
    if ((all || c.MaxCount.HasValue()) && *c.MaxCount < 0) problems.push_back("MaxCount must be 0 or more");
    for (const auto* time : {&c.ShowTime, &c.RemainingTime, &c.MissingTime})
        if ((all || time->HasValue()) && !Valid(**time))
            problems.push_back(time->name() + " must be a number of seconds, 0 or more");
    if (all || c.Interval.HasValue())
        if (auto p = ListProblem(*c.Interval, "Interval", false); !p.empty()) problems.push_back(std::move(p));
    if (all || c.Scale.HasValue())
        if (auto p = ListProblem(*c.Scale, "Scale", true); !p.empty()) problems.push_back(std::move(p));
    return problems;
}

std::vector<std::string> StartQTE::Lint() const { return Problems(*this, false); }

engine::Task<> StartQTE::ExecuteAsync(engine::CancellationToken) {
    // A bad value fails the line before anything shows, so the story never waits on a game that
    // cannot be played.
    if (const auto problems = Problems(*this, true); !problems.empty()) throw std::runtime_error(problems.front());
    auto& ui = engine::commands::RequireService<engine::UIManager>();
    // The game is played on the panel that is shown: the tap panel by its class, not whatever
    // other panel carries the marker too.
    QTEUI* panel = ui.GetUI<QTEUI>();
    if (!panel) throw std::runtime_error("there is no QTEUI panel");
    panel->Show();
    co_await panel->StartQTE(*MaxCount, *ShowTime, *RemainingTime, *MissingTime, {(*Interval)[0], (*Interval)[1]},
                             {(*Scale)[0], (*Scale)[1]});
}

}  // namespace veyra
