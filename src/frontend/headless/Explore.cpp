/*
 * Plays a story along its different choices without a window and reports dead ends, script lines
 * that were not reached, missing resources and screen audit findings. Explore runs up to three
 * passes, and RunPhase gives each one a process and a data folder. Inside it RouteDriver::Play
 * steps the game frame by frame, and Branch forks at every decision, so a process carries one
 * route to its end and End writes that route as a JSON file. The processes share nothing but the
 * work folder: Explore reads the route files back once a pass is over, merges them, and may start
 * the next pass from the global save of an ending.
 */
#include "frontend/headless/Explore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "frontend/common/EngineBridge.h"
#include "frontend/headless/HeadlessRunner.h"
#include "frontend/headless/InputDriver.h"
#include "frontend/headless/InputScript.h"
#include "frontend/headless/PanelMenu.h"
#include "minigames/DissolveUI.h"
#include "minigames/EraseUI.h"
#include "minigames/QTEUI.h"
#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/commands/Command.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/scripts/ScriptParser.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "title/TitleMenu.h"

namespace veyra::frontend {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Nothing new on screen for this long (game time): the story has stopped.
constexpr double kStuckSeconds = 120;
// Used instead of kStuckSeconds when the script player is absent or no longer playing, since
// nothing is then left that could take its time.
constexpr double kStoppedSeconds = 10;
// A panel that came up this recently and waits with buttons gets its first button pressed.
constexpr double kPanelWaitSeconds = 2;
constexpr double kRecentPanelSeconds = 20;
// A route longer than this (game time) is cut short and says so.
constexpr double kRouteLimitSeconds = 3 * 3600;
// Bounds a story that leaves a save each time it returns to the title; after this many continues
// the route ends there.
constexpr int kMaxContinues = 8;
// The first pass starts from an empty data folder, each later one from the global save of an
// ending that was new in the pass before.
constexpr int kMaxPhases = 3;

// Goes by the wording of the message, case included, so a message worded differently is not
// counted. End asks this only about lines of warning level or above.
bool IsMissingResource(const std::string& message) {
    static const char* const kSigns[] = {"No text '",       "No managed text",  "cannot be shown",
                                         "cannot be found", "not found",        "is missing",
                                         "does not exist",  "cannot be loaded", "no such file"};
    return std::any_of(std::begin(kSigns), std::end(kSigns),
                       [&](const char* sign) { return message.find(sign) != std::string::npos; });
}

// The choices as the player sees them: a choice that cannot be picked (locked, or one of a set
// already picked and vanishing) differs from one that can.
std::vector<std::string> ChoiceKey(const std::vector<VisibleChoice>& choices) {
    std::vector<std::string> key;
    for (const auto& c : choices)
        key.push_back(c.summary + (c.button && c.button->IsInteractable() ? "" : " (cannot be picked)"));
    return key;
}

// One way on from a branch point: its name in the route and what the player does.
struct Way {
    // Doubles as the key of the decision: prefixes built from labels are how a later pass
    // recognises a way already taken.
    std::string label;
    std::function<void()> take;
};

// The route being played in this process (each fork carries its own copy on).
class RouteDriver {
public:
    // The world, bridge, driver, options and log are held by reference and have to outlive the
    // driver. They do so because Play leaves by ending the process.
    RouteDriver(engine::World& world, EngineBridge& bridge, InputDriver& driver, const Options& options,
                fs::path results, std::vector<engine::LogLine>& log, int phase, std::set<std::string> known)
        : world_(world),
          bridge_(bridge),
          driver_(driver),
          options_(options),
          results_(std::move(results)),
          log_(log),
          phase_(phase),
          known_(std::move(known)) {}

    [[noreturn]] void Play();

private:
    // Every scripted step of a route goes through here, so that the log and the player's position
    // are read after each one. It returns false when the steps cannot be parsed or one of them
    // fails.
    bool Run(const std::string& steps);
    void Frame() { Run("frames 1"); }
    void Wait(double seconds);
    void TrackPlayer();
    void ReadNewLog();
    void Branch(std::vector<Way> ways);
    [[noreturn]] void End(std::string end, bool deadEnd = false);
    [[nodiscard]] engine::ManagedPanel* Title() const;
    [[nodiscard]] bool SaveExists() const { return fs::exists(fs::path(options_.dataPath) / "Saves" / "1.json"); }
    bool PressWaitingPanel();
    void PlayTapGame(bool catchAll);
    void RubScratchOff();
    void PushSlider(bool toTheTop);

    engine::World& world_;
    EngineBridge& bridge_;
    InputDriver& driver_;
    const Options& options_;
    fs::path results_;
    std::vector<engine::LogLine>& log_;
    int phase_;

    std::vector<std::string> decisions_;
    std::set<std::string> known_;  // decision prefixes ("a\nb\n") earlier passes explored
    // Summaries of choices seen but not pickable. One such entry in any route is what makes a
    // further pass worth trying.
    std::set<std::string> locked_;
    // Script name and line number of what was played. Explore subtracts the union over all routes
    // from the content's lines.
    std::set<std::pair<std::string, int>> reached_;
    std::string lastEnding_;
    bool endingSinceTitle_ = false;
    bool started_ = false;
    int continues_ = 0;
    // Index of the first log line not yet read. A fork copies it together with the log, so a child
    // goes on from the same line.
    std::size_t logRead_ = 0;
    // Unscaled game time at which something new was last seen in the log; the dead end test in
    // Play counts from here.
    double lastProgress_ = 0;
    std::deque<std::pair<std::string, double>> shownPanels_;  // name, when
    engine::ScriptPlayer* player_ = nullptr;
    // The choices last acted on, with their pickable state. While the screen still shows exactly
    // these, Play does not branch again.
    std::vector<std::string> lastChoices_;
    // The same choices by text alone. If the texts are equal but the state differs, the player is
    // still inside one set.
    std::vector<std::string> lastChoiceSet_;
    // Set before Branch forks, so both ways inherit it and the game still on screen is not
    // branched on a second time.
    bool tapGameHandled_ = false;
    bool sliderHandled_ = false;
    double lastPanelPress_ = -1;
};

bool RouteDriver::Run(const std::string& steps) {
    const auto parsed = InputScript::Parse(steps, "explore");
    if (!parsed.ok()) return false;
    const auto result = driver_.Run(parsed.steps);
    ReadNewLog();
    TrackPlayer();
    // A quit ends the route here, and with it the process, so code after any call to Run may not
    // be reached.
    if (world_.application().quitRequested()) End(lastEnding_.empty() ? "the game quit" : lastEnding_);
    return !result.failed;
}

void RouteDriver::Wait(double seconds) { Run("wait " + std::to_string(seconds)); }

void RouteDriver::TrackPlayer() {
    auto* player = engine::ScriptEngine::GetService<engine::ScriptPlayer>();
    // A reloaded engine may put its new player where the old one was: one without listeners is new.
    if (player != player_ || (player && player->onCommandReached.listenerCount() == 0)) {
        player_ = player;
        if (player_)
            player_->onCommandReached.AddListener([this](const engine::Command& command) {
                // Commands can come and go between two looks at the player, so they are caught as
                // they happen. The index read below covers the line that is current when the steps
                // are done.
                reached_.insert({command.scriptName(), command.lineNumber()});
            });
    }
    if (player_ && player_->PlayedScript()) {
        const auto& lines = player_->PlayedScript()->lines();
        const int index = player_->PlayedIndex();
        if (index >= 0 && static_cast<std::size_t>(index) < lines.size())
            reached_.insert({player_->PlayedScriptName(), lines[static_cast<std::size_t>(index)].lineNumber});
    }
}

// The log is the only source for progress, panels and endings. Lines read together all get the
// time of the reading, not the time they were written.
void RouteDriver::ReadNewLog() {
    const double now = world_.time().unscaledTime();
    for (; logRead_ < log_.size(); ++logRead_) {
        const std::string& message = log_[logRead_].message;
        if (message.starts_with("Printed: ") || message.starts_with("Choices: ") || message.starts_with("Panel ") ||
            message.starts_with("Movie: ") || message.starts_with("Subtitle: "))
            lastProgress_ = now;
        // The prefix is 13 characters long, and the rest is the panel's name, as GetUI takes it in
        // PressWaitingPanel. Entries are appended in time order, which the backward search there
        // relies on.
        if (message.starts_with("Panel shown: ")) shownPanels_.emplace_back(message.substr(13), now);
        if (const auto at = message.find(" Passed!!!"); at != std::string::npos) {
            lastEnding_ = message.substr(0, at);
            endingSinceTitle_ = true;
        }
    }
}

engine::ManagedPanel* RouteDriver::Title() const {
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    auto* title = ui ? ui->GetUI<TitleMenu>() : nullptr;
    return title && title->Visible() ? title : nullptr;
}

// Explores the ways depth first. Each way but the last gets a forked child, which takes it and
// returns to Play as if it were the only one; the parent waits until that child and everything
// below it has ended, then goes on. The last way is taken by the calling process itself, so three
// ways need two forks. The list must not be empty.
void RouteDriver::Branch(std::vector<Way> ways) {
    if (!known_.empty()) {
        // A later pass follows the ways earlier passes took only as far as needed to reach new ones:
        // every new way, and the first known one to look deeper.
        std::string prefix;
        for (const auto& d : decisions_) prefix += d + "\n";
        std::vector<Way> fresh, old;
        for (auto& way : ways) (known_.count(prefix + way.label + "\n") ? old : fresh).push_back(std::move(way));
        // The known way goes last, so this process follows it while the new ones go to children.
        // Where nothing is new, it is the only way left and no fork happens.
        if (!old.empty()) fresh.push_back(std::move(old.front()));
        ways = std::move(fresh);
    }
    for (std::size_t i = 0; i + 1 < ways.size(); ++i) {
        // The other ways must find the data folder as it is now, whatever this one writes.
        const fs::path data = options_.dataPath;
        const fs::path snapshot = data.string() + ".before-" + std::to_string(::getpid()) + "-" + std::to_string(i);
        std::error_code ec;
        fs::remove_all(snapshot, ec);
        fs::copy(data, snapshot, fs::copy_options::recursive, ec);
        // Text still in the stdio buffers would be copied by the fork and written by both
        // processes.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            decisions_.push_back(ways[i].label);
            ways[i].take();
            return;
        }
        int status = 0;
        if (child > 0) ::waitpid(child, &status, 0);
        // End leaves with status 0, so anything else means the child did not finish its route. The
        // child may have died many decisions further on, but the record names only the way it was
        // started with here.
        if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // The way's process could not start or died: its route says so.
            Json record{{"decisions", decisions_}, {"phase", phase_}};
            record["decisions"].push_back(ways[i].label);
            record["end"] = child < 0 ? "could not be explored (no process)" : "the game crashed";
            record["deadEnd"] = true;
            (void)engine::FileIO::WriteAtomic(
                (results_ / ("route-" + std::to_string(::getpid()) + "-crash-" + std::to_string(i) + ".json")).string(),
                record.dump());
        }
        // Puts back the folder as it was before the child wrote to it. The rename also uses up the
        // snapshot, so each way needs a fresh copy.
        fs::remove_all(data, ec);
        fs::rename(snapshot, data, ec);
    }
    decisions_.push_back(ways.back().label);
    ways.back().take();
}

// Writes the route's record and ends the process. The log was copied at each fork, so the record
// also covers what happened before the last branch, and the same finding can appear in many
// routes.
void RouteDriver::End(std::string end, bool deadEnd) {
    ReadNewLog();
    Json record{
        {"decisions", decisions_}, {"end", end}, {"deadEnd", deadEnd}, {"phase", phase_}, {"ending", lastEnding_}};
    Json findings = Json::array(), missing = Json::array(), reached = Json::array();
    std::set<std::string> seen;
    for (const auto& line : log_) {
        if (line.message.starts_with("Audit: "))
            findings.push_back(line.message);
        else if (line.level >= engine::LogLevel::Warning && IsMissingResource(line.message) &&
                 seen.insert(line.message).second)
            missing.push_back(line.message);
    }
    for (const auto& [script, number] : reached_) reached.push_back(Json::array({script, number}));
    record["findings"] = findings;
    record["missing"] = missing;
    record["reached"] = reached;
    record["locked"] = locked_;
    const std::string id = std::to_string(::getpid());
    // The data folder is put back or reused for the next way, so the global save is copied to the
    // results now. The record names the copy only if copying worked.
    if (!lastEnding_.empty()) {
        const fs::path global = fs::path(options_.dataPath) / "Saves" / "GlobalSave.json";
        std::error_code ec;
        if (fs::copy_file(global, results_ / ("global-" + id + ".json"), fs::copy_options::overwrite_existing, ec))
            record["global"] = (results_ / ("global-" + id + ".json")).string();
    }
    (void)engine::FileIO::WriteAtomic((results_ / ("route-" + id + ".json")).string(), record.dump());
    std::fflush(nullptr);
    // Status 0 tells the parent waiting in Branch that this was a proper end and not a crash.
    // _Exit skips destructors and exit handlers, hence the flush just before.
    std::_Exit(0);
}

// Goes through the panels from newest to oldest and presses the first usable button of the first
// visible one that has any. It returns false if there was nothing to press or the click failed,
// and Play then goes on to its dead end test.
bool RouteDriver::PressWaitingPanel() {
    const double now = world_.time().unscaledTime();
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    if (!ui) return false;
    for (auto it = shownPanels_.rbegin(); it != shownPanels_.rend(); ++it) {
        // Entries are in time order, so all the remaining ones are older still. A panel shown at
        // 100 s is considered until 120 s.
        if (now - it->second > kRecentPanelSeconds) break;
        auto* panel = dynamic_cast<engine::ManagedPanel*>(ui->GetUI(it->first));
        if (!panel || !panel->Visible()) continue;
        for (engine::Button* button : panel->gameObject().GetComponentsInChildren<engine::Button>()) {
            if (!button->isActiveAndEnabled() || !button->IsInteractable()) continue;
            return Run("click \"" + button->gameObject().Path() + "\"");
        }
    }
    return false;
}

void RouteDriver::PlayTapGame(bool catchAll) {
    // Each target is tapped once it glows fully (a perfect tap), a little into its time at full
    // glow; targets come faster than they glow, so several wait at once.
    const auto game = [] {
        auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
        auto* qte = ui ? ui->GetUI<QTEUI>() : nullptr;
        return qte && qte->Visible() ? qte : nullptr;
    };
    // Starts at the end of the log, so targets of an earlier round are not taken for new ones.
    std::size_t cursor = log_.size();
    std::map<int, double> waiting;  // target number, game time it came up
    while (QTEUI* qte = game()) {
        Frame();
        // On the way that lets the lanterns pass, frames simply run until the game closes.
        if (!catchAll) continue;
        const double now = world_.time().time();
        // The target's number follows the 11 characters of "createCount". emplace keeps the first
        // time if a number comes up twice.
        for (; cursor < log_.size(); ++cursor)
            if (log_[cursor].message.starts_with("createCount"))
                waiting.emplace(std::atoi(log_[cursor].message.c_str() + 11), now);
        // The extra delay is a quarter of the time at full glow, at most 0.25 s: a remainingTime
        // of 1 adds 0.25, one of 0.4 adds 0.1.
        const double glowing =
            static_cast<double>(qte->showTime) + std::min(0.25, static_cast<double>(qte->remainingTime) / 4);
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (now - it->second < glowing) {
                ++it;
                continue;
            }
            Run("tap /UI/QTE/Targets/Target" + std::to_string(it->first));
            it = waiting.erase(it);
        }
    }
}

void RouteDriver::RubScratchOff() {
    // Strokes across the whole screen, one brush row apart, until the picture is revealed; a stroke
    // after that would be a tap on the story.
    const int w = world_.screen().width(), h = world_.screen().height();
    const auto scratching = [] {
        auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
        auto* erase = ui ? ui->GetUI<EraseUI>() : nullptr;
        return erase && erase->Visible() && erase->start;
    };
    for (int y = 40; y < h && scratching(); y += 90) {
        // The pointer is moved to the start of the row before it goes down, so that no line is
        // drawn across from the end of the last stroke.
        std::string stroke = "pointer 0 " + std::to_string(y) + "\ndown\n";
        // Eight steps make one row: at a width of 1920 the points lie 240 apart, from 0 to 1920.
        // The lower bound of 1 keeps the loop moving when the screen is narrower than 8.
        for (int x = 0; x <= w; x += std::max(1, w / 8))
            stroke += "pointer " + std::to_string(x) + " " + std::to_string(y) + "\n";
        Run(stroke + "up\n");
    }
    // Gives the panel up to 120 frames to close, which is 6 s at the 1/20 s step RunPhase sets.
    for (int frames = 0; frames < 120 && scratching(); ++frames) Frame();
}

// With toTheTop false this does nothing: leaving the slider alone is a way of its own, and Branch
// needs something to call for it.
void RouteDriver::PushSlider(bool toTheTop) {
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    auto* panel = ui ? ui->GetUI<DissolveUI>() : nullptr;
    if (!panel || !toTheTop) return;
    if (auto* slider = panel->gameObject().GetComponentInChildren<engine::Slider>()) {
        // The two limits are sorted, so the drag runs from the lower to the higher value even on a
        // slider whose minimum is the larger one.
        const float low = std::min(slider->minValue(), slider->maxValue()),
                    high = std::max(slider->minValue(), slider->maxValue());
        Run("drag \"" + slider->gameObject().Path() + "\" " + std::to_string(low) + " " + std::to_string(high) +
            " 0.5");
        Wait(2);
    }
}

// One turn of the loop looks at what is on screen and does at most one thing about it, in a fixed
// order: title, minigames, choices, waiting text, waiting panel, dead end. A branch that acts
// mostly starts the loop again, because Run may have changed everything read before. The loop is
// left only through End.
void RouteDriver::Play() {
    ReadNewLog();
    lastProgress_ = world_.time().unscaledTime();
    double titleSince = -1;
    for (;;) {
        const double now = world_.time().unscaledTime();
        // Unscaled time counts from the start of the game, so the limit covers the whole route,
        // forks included. It is also what ends a route whose interaction stays blocked, since the
        // dead end test below is not reached then.
        if (now > kRouteLimitSeconds)
            End("cut short after " + std::to_string(static_cast<int>(kRouteLimitSeconds)) + " s", true);
        if (bridge_.InteractionBlocked()) {
            Frame();
            continue;
        }

        if (engine::ManagedPanel* title = Title()) {
            if (titleSince < 0) titleSince = now;
            const std::string base = title->gameObject().Path();
            // Back at the title: a save left to continue is the story going on (a new chapter, the
            // morning after); without one the route is over.
            std::string button;
            if (!started_)
                button = base + "/NewGame";
            else if (SaveExists() && continues_ < kMaxContinues)
                button = base + "/EnterGame";
            else
                End(lastEnding_.empty() ? "back at the title without an ending" : lastEnding_, lastEnding_.empty());
            // With the audit the title stays a second, as a player's look would, so its faults show.
            const double look = options_.audit ? engine::ScreenAudit::kSettleSeconds + 0.2 : 0.5;
            // Tries again every frame once the look is over. A button that is missing or refuses
            // the click for 30 s makes the route a dead end.
            if (now - titleSince < look || !Run("click \"" + button + "\"")) {
                if (now - titleSince > 30) End("the title's " + button + " cannot be pressed", true);
                Frame();
                continue;
            }
            if (started_) ++continues_;
            started_ = true;
            endingSinceTitle_ = false;
            titleSince = -1;
            // The title fades out before the story goes on.
            for (int frames = 0; frames < 600 && Title(); ++frames) Frame();
            continue;
        }
        titleSince = -1;

        auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
        if (auto* qte = ui ? ui->GetUI<QTEUI>() : nullptr; qte && qte->Visible()) {
            if (!tapGameHandled_) {
                tapGameHandled_ = true;
                Branch({{"lantern game: catch every lantern", [this] { PlayTapGame(true); }},
                        {"lantern game: let them all pass", [this] { PlayTapGame(false); }}});
            }
            Frame();
            continue;
        }
        tapGameHandled_ = false;
        if (auto* erase = ui ? ui->GetUI<EraseUI>() : nullptr; erase && erase->Visible() && erase->start) {
            RubScratchOff();
            continue;
        }
        if (auto* dissolve = ui ? ui->GetUI<DissolveUI>() : nullptr; dissolve && dissolve->Visible()) {
            if (!sliderHandled_) {
                sliderHandled_ = true;
                // The wait comes before the fork, so it is played once and both ways start from
                // the same moment.
                Wait(0.5);
                // There is no restart of the loop after this, unlike the other minigames: the
                // checks below still run while the slider is visible, so a story that stalls with
                // the slider left alone can be reported.
                Branch({{"dissolve slider: pushed to the top", [this] { PushSlider(true); }},
                        {"dissolve slider: left alone", [this] { PushSlider(false); }}});
            }
        } else {
            sliderHandled_ = false;
        }

        const auto choices = bridge_.VisibleChoices();
        const auto summaries = ChoiceKey(choices);
        if (!choices.empty() && summaries != lastChoices_) {
            // With the audit a player's second passes first: a choice drawn invisible shows as a fault.
            if (options_.audit) Wait(engine::ScreenAudit::kSettleSeconds + 0.2);
            std::vector<std::string> plain;
            for (const auto& c : choices) plain.push_back(c.summary);
            // The rest of a set the player picks one by one (each picked one vanishes): every option
            // was taken first on some route already, so the rest are taken in order.
            const bool restOfASet = plain == lastChoiceSet_;
            lastChoiceSet_ = plain;
            std::vector<Way> ways;
            for (std::size_t i = 0; i < choices.size(); ++i) {
                if (!choices[i].button || !choices[i].button->IsInteractable()) {
                    // Inside a set already begun, an option that cannot be picked is normally one
                    // the player has taken, so it does not count as locked.
                    if (!restOfASet) locked_.insert(choices[i].summary);
                    continue;
                }
                // The number counts from 1 over the whole list, locked choices included, so i is
                // the index in choices and not in ways.
                ways.push_back({choices[i].summary, [this, i] { Run("choose " + std::to_string(i + 1)); }});
            }
            if (restOfASet && ways.size() > 1) ways.resize(1);
            // If nothing can be picked, control falls through to the checks below, where a set
            // with every choice locked can end the route as a dead end.
            if (!ways.empty()) {
                lastChoices_ = summaries;
                Branch(std::move(ways));
                // The picked choice's buttons fade away over a few frames: wait for them to change.
                for (int frames = 0; frames < 600 && ChoiceKey(bridge_.VisibleChoices()) == lastChoices_; ++frames)
                    Frame();
                continue;
            }
        }
        // Forgets the last set once the screen is clear, so the same choices coming up again later
        // are a new decision and branch again.
        if (choices.empty()) {
            lastChoices_.clear();
            lastChoiceSet_.clear();
        }

        if (player_ && player_->WaitingForInput()) {
            bridge_.Continue();
            Frame();
            continue;
        }
        // Asks for 2 s without news and 2 s since the last press, which gives a pressed panel time
        // to react before its button is pressed again.
        if (now - lastProgress_ > kPanelWaitSeconds && now - lastPanelPress_ > kPanelWaitSeconds) {
            lastPanelPress_ = now;
            if (PressWaitingPanel()) continue;
        }
        // A stopped story shows it soon; a story that plays on without anything new (a loop, a wait
        // that never ends) takes longer to tell from a long movie.
        const bool stopped = !player_ || !player_->Playing();
        if (now - lastProgress_ > (stopped ? kStoppedSeconds : kStuckSeconds)) {
            std::string where = "the story";
            if (player_ && player_->PlayedScript()) {
                const auto& lines = player_->PlayedScript()->lines();
                // The index can be negative or past the end; the first is raised to 0 and the
                // second is reported as the end of the script.
                const auto index = static_cast<std::size_t>(std::max(0, player_->PlayedIndex()));
                where = index < lines.size()
                            ? player_->PlayedScriptName() + ":" + std::to_string(lines[index].lineNumber)
                            : "the end of " + player_->PlayedScriptName();
            }
            End("dead end at " + where + " (nothing to choose, no ending, no way back to the title)", true);
        }
        Frame();
    }
}

// Every line a player could reach: the text and command lines of the content's story scripts.
std::map<std::pair<std::string, int>, std::string> StoryLines(const fs::path& content) {
    std::map<std::pair<std::string, int>, std::string> out;
    std::error_code ec;
    // Looks at the .txt files directly in the scripts folder, not in folders below it. With an
    // error code passed, a missing folder gives an empty result instead of an exception.
    for (const auto& entry : fs::directory_iterator(content / "scripts", ec)) {
        if (entry.path().extension() != ".txt") continue;
        const auto text = engine::FileIO::Read(entry.path().string());
        if (!text) continue;
        const std::string name = entry.path().stem().string();
        const auto parsed = engine::ScriptParser::Parse(name, *text);
        for (const auto& line : parsed.script.lines()) {
            if (line.kind != engine::ScriptLineKind::Print && line.kind != engine::ScriptLineKind::Command) continue;
            std::string shown =
                line.kind == engine::ScriptLineKind::Command
                    ? "@" + std::string(line.statement())
                    : (line.author().empty() ? "" : std::string(line.author()) + ": ") + std::string(line.text());
            // The key has the same form as the spots in reached, script name and line number; the
            // text is only for showing, such as "@" and a statement or "author: text".
            out[{name, line.lineNumber}] = shown;
        }
    }
    return out;
}

// Runs one pass of the route tree in a process of its own, from a data folder holding `global`
// (the global save of an earlier route) or nothing.
void RunPhase(const Options& options, const fs::path& work, int phase, const std::string& global,
              const std::set<std::string>& known) {
    const fs::path data = work / ("phase" + std::to_string(phase)) / "data";
    std::error_code ec;
    fs::create_directories(data / "Saves", ec);
    if (!global.empty())
        fs::copy_file(global, data / "Saves" / "GlobalSave.json", fs::copy_options::overwrite_existing, ec);
    std::fflush(nullptr);
    // The game runs in a child, so each pass boots it afresh and a crash there does not take the
    // explorer down.
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<engine::LogLine> log;
        // Has to be in place before RunHeadless, so that lines written during the boot are kept
        // too. RouteDriver reads this same vector from its first line.
        const auto sink = engine::Log::AddSink([&log](const engine::LogLine& line) { log.push_back(line); });
        (void)sink;
        Options run = options;
        // The caller's command, input file and time limit are dropped, because here RouteDriver
        // alone gives the input and decides when a route ends.
        run.command.clear();
        run.dataPath = data.string();
        // Beside the phase's data: a device is no log file, and every route's lines are kept in
        // memory above anyway.
        run.logPath = (data.parent_path() / "explore.log").string();
        run.inputPath.clear();
        run.maxSeconds.reset();
        // Frames of 1/20 s: the story's timing holds (the tap game's targets glow for a second) and
        // every route costs a third of the frames.
        run.fixedDt = 1.0 / 20.0;
        if (!options.language.empty()) run.deviceLanguage = options.language;
        FrontEndHooks hooks;
        hooks.name = "explore";
        hooks.quiet = true;
        hooks.play = [&](engine::World& world, EngineBridge& bridge, InputDriver& driver) -> int {
            RouteDriver route(world, bridge, driver, run, work / "results", log, phase, known);
            // Does not return, so the lambda needs no return value, and a normal run does not get
            // past RunHeadless below.
            route.Play();
        };
        const int status = RunHeadless(run, hooks);
        // The run could not start (the boot failed): say why, as a route.
        Json record{{"decisions", Json::array()},
                    {"phase", phase},
                    {"deadEnd", true},
                    {"end", "the game did not start (status " + std::to_string(status) + ")"}};
        (void)engine::FileIO::WriteAtomic(
            (work / "results" / ("route-" + std::to_string(::getpid()) + ".json")).string(), record.dump());
        std::fflush(nullptr);
        std::_Exit(0);
    }
    int status = 0;
    // Each process waits for its own children, so when the first one has ended normally the whole
    // tree is done and its route files are written. If the fork failed, the pass simply leaves no
    // routes.
    if (child > 0) ::waitpid(child, &status, 0);
}

}  // namespace

// 2 means the exploration could not be done, 1 that it found something to mend, 0 that it found
// nothing. A single unreached line is enough for 1.
int ExploreReport::ExitCode() const {
    if (!error.empty()) return 2;
    if (!unreached.empty()) return 1;
    for (const auto& route : routes)
        if (route.deadEnd || !route.findings.empty() || !route.missing.empty()) return 1;
    return 0;
}

std::string ExploreReport::Describe() const {
    std::ostringstream out;
    out << "Routes (" << routes.size() << "):\n";
    // Routes are numbered from 1 in the order of the vector, and the sections below count the same
    // way, so "route 3" means the same route throughout the report.
    std::size_t n = 0;
    for (const auto& route : routes) {
        out << "  " << ++n << ". ";
        std::string path;
        for (const auto& d : route.decisions) path += (path.empty() ? "" : " > ") + d;
        out << (path.empty() ? "(no choice)" : path) << "  =>  " << route.end;
        if (route.phase > 1) out << "  (after an ending)";
        out << "\n";
    }
    std::size_t deadEnds = 0;
    for (const auto& route : routes) deadEnds += route.deadEnd ? 1 : 0;
    out << "Dead ends: " << (deadEnds ? std::to_string(deadEnds) : "none") << "\n";
    n = 0;
    for (const auto& route : routes) {
        ++n;
        if (route.deadEnd) out << "  route " << n << ": " << route.end << "\n";
    }
    out << "Lines never reached: " << (unreached.empty() ? "none" : std::to_string(unreached.size())) << "\n";
    for (const auto& line : unreached) out << "  " << line << "\n";
    std::set<std::string> missing;
    for (const auto& route : routes) missing.insert(route.missing.begin(), route.missing.end());
    out << "Missing resources: " << (missing.empty() ? "none" : std::to_string(missing.size())) << "\n";
    for (const auto& m : missing) out << "  " << m << "\n";
    // Each finding once, with the routes that met it ("routes 1-8, 12").
    std::map<std::string, std::vector<std::size_t>> findings;
    // The map sorts by text; this list keeps the order in which findings were first met, and the
    // report prints in that order.
    std::vector<std::string> order;
    n = 0;
    for (const auto& route : routes) {
        ++n;
        for (const auto& f : route.findings) {
            auto& met = findings[f];
            if (met.empty()) order.push_back(f);
            // Route numbers only grow, so comparing with the last one is enough to list a route
            // once even if it met the finding several times.
            if (met.empty() || met.back() != n) met.push_back(n);
        }
    }
    out << "Screen audit findings: " << (findings.empty() ? "none" : std::to_string(findings.size())) << "\n";
    for (const auto& f : order) {
        const auto& met = findings[f];
        std::string ranges;
        // Joins neighbouring numbers: 1, 2, 3, 5 becomes "1-3, 5". j stops at the last number of a
        // run, and a run of one gets no dash.
        for (std::size_t i = 0; i < met.size();) {
            std::size_t j = i;
            while (j + 1 < met.size() && met[j + 1] == met[j] + 1) ++j;
            ranges +=
                (ranges.empty() ? "" : ", ") + std::to_string(met[i]) + (j > i ? "-" + std::to_string(met[j]) : "");
            i = j + 1;
        }
        out << "  " << f << " (route" << (met.size() > 1 ? "s " : " ") << ranges << ")\n";
    }
    return out.str();
}

// Checks the content and the language before anything is created or forked, so a wrong setting
// comes back as one error and not as a failed route in each pass.
ExploreReport Explore(const Options& options) {
    ExploreReport report;
    std::error_code ec;
    if (!fs::is_directory(options.contentPath, ec)) {
        report.error = "content folder '" + options.contentPath + "' does not exist (use --content DIR)";
        return report;
    }
    if (const auto config = engine::EngineConfiguration::Load(options.contentPath); !config) {
        report.error = "content in '" + options.contentPath + "' cannot be used: " + config.message();
        return report;
    }
    if (!options.language.empty() && !engine::SystemLanguageFromName(options.language)) {
        report.error = "--language: unknown language '" + options.language + "'";
        return report;
    }
    std::string pattern = (fs::temp_directory_path() / "veyra-explore-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the path may be taken from pattern only
    // after this call.
    if (!::mkdtemp(pattern.data())) {
        report.error = "cannot make a work folder in " + fs::temp_directory_path().string();
        return report;
    }
    const fs::path work = pattern;
    fs::create_directories(work / "results", ec);

    std::set<std::string> routeKeys;
    std::set<std::string> prefixes;  // every decision prefix a pass took
    std::set<std::string> endings;
    std::set<std::pair<std::string, int>> reached;
    std::string global;
    for (int phase = 1; phase <= kMaxPhases; ++phase) {
        // Only the route files go, so that the previous pass is not read twice. The global saves
        // beside them stay, because global may name one of them.
        for (const auto& entry : fs::directory_iterator(work / "results", ec))
            if (entry.path().extension() == ".json" && entry.path().filename().string().starts_with("route-"))
                fs::remove(entry.path(), ec);
        RunPhase(options, work, phase, global, prefixes);
        bool anyLocked = false;
        std::string nextGlobal;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(work / "results", ec))
            if (entry.path().filename().string().starts_with("route-")) files.push_back(entry.path());
        // Directory order is not fixed. Sorting settles which file is read first, and so which of
        // several new endings supplies the next global save.
        std::sort(files.begin(), files.end());
        std::vector<ExploredRoute> found;
        for (const auto& file : files) {
            const auto text = engine::FileIO::Read(file.string());
            if (!text) continue;
            // Parsing without exceptions: a damaged file is skipped. The defaults below are needed
            // because records of crashes and failed boots have only some of the fields.
            const Json record = Json::parse(*text, nullptr, false);
            if (record.is_discarded()) continue;
            ExploredRoute route;
            route.decisions = record.value("decisions", std::vector<std::string>{});
            route.end = record.value("end", std::string());
            route.deadEnd = record.value("deadEnd", false);
            route.phase = phase;
            route.findings = record.value("findings", std::vector<std::string>{});
            route.missing = record.value("missing", std::vector<std::string>{});
            if (record.contains("reached"))
                for (const auto& r : record["reached"]) reached.insert({r[0].get<std::string>(), r[1].get<int>()});
            if (!record.value("locked", std::vector<std::string>{}).empty()) anyLocked = true;
            const std::string ending = record.value("ending", std::string());
            // Takes the save of the first ending that no earlier file or pass has shown. An ending
            // already known would only lead back to a state that was open before.
            if (!ending.empty() && !endings.count(ending) && record.contains("global") && nextGlobal.empty())
                nextGlobal = record["global"].get<std::string>();
            if (!ending.empty()) endings.insert(ending);
            std::string key;
            for (const auto& d : route.decisions) {
                // Each step adds one prefix: the decisions a and b give "a\n" and "a\nb\n". Branch
                // builds its keys the same way, so the two forms must stay in step.
                key += d + "\n";
                prefixes.insert(key);
            }
            // A later pass walks some known ways again. A route with the same decisions and the
            // same end is listed once; the same decisions with another end make a new route.
            if (routeKeys.insert(key + route.end).second) found.push_back(std::move(route));
        }
        // Routes in the order of their choices, as a writer reads the story.
        std::sort(found.begin(), found.end(),
                  [](const ExploredRoute& a, const ExploredRoute& b) { return a.decisions < b.decisions; });
        report.routes.insert(report.routes.end(), found.begin(), found.end());
        // Locked ways open with an ending passed: the next pass starts from that ending's global save.
        if (!anyLocked || nextGlobal.empty() || (phase > 1 && found.empty())) break;
        global = nextGlobal;
    }
    // What counts is whether any route of any pass came by a line. The map is ordered, so the list
    // runs by script and then by line number.
    for (const auto& [spot, text] : StoryLines(options.contentPath))
        if (!reached.count(spot))
            report.unreached.push_back(spot.first + ":" + std::to_string(spot.second) + ": " + text);
    fs::remove_all(work, ec);
    return report;
}

// Errors go to stderr and the report to stdout, so the report can be redirected by itself.
int RunExplore(const Options& options) {
    const ExploreReport report = Explore(options);
    if (!report.error.empty()) {
        std::fprintf(stderr, "veyra explore: %s\n", report.error.c_str());
        return 2;
    }
    std::fputs(report.Describe().c_str(), stdout);
    return report.ExitCode();
}

}  // namespace veyra::frontend
