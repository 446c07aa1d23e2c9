#include "frontend/headless/TerminalPlay.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <poll.h>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "frontend/common/EngineBridge.h"
#include "frontend/headless/MiniGameView.h"
#include "frontend/headless/PanelControls.h"
#include "frontend/headless/RawTerminal.h"
#include "frontend/headless/TerminalText.h"
#include "frontend/headless/TerminalView.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace veyra::frontend {

std::vector<TerminalCommand> DecodeTerminalInput(std::string_view bytes) {
    using engine::KeyCode;
    std::vector<TerminalCommand> out;
    const auto key = [&](KeyCode k) { out.push_back({TerminalAction::Key, k, 0}); };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1b) {
            // ESC [ A…D (or ESC O A…D) are the arrows; a lone ESC is the Escape key.
            if (i + 1 < bytes.size() && (bytes[i + 1] == '[' || bytes[i + 1] == 'O')) {
                std::size_t j = i + 2;
                while (j < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[j])) && bytes[j] != '~') ++j;
                if (j < bytes.size()) {
                    switch (bytes[j]) {
                        case 'A': key(KeyCode::UpArrow); break;
                        case 'B': key(KeyCode::DownArrow); break;
                        case 'C': key(KeyCode::RightArrow); break;
                        case 'D': key(KeyCode::LeftArrow); break;
                        default: break;
                    }
                }
                i = j;
                continue;
            }
            key(KeyCode::Escape);
            continue;
        }
        // Capital A and B are the letter keys (the title's hidden sequence ends in B A); the small
        // ones stay auto-play and the back key.
        if (c == 'A' || c == 'B') {
            key(static_cast<KeyCode>(std::tolower(c)));
            continue;
        }
        switch (std::tolower(c)) {
            case '\r':
            case '\n': key(KeyCode::Return); break;
            case ' ': key(KeyCode::Space); break;
            case 's': out.push_back({TerminalAction::ToggleSkip}); break;
            case 'a': out.push_back({TerminalAction::ToggleAuto}); break;
            case 'b': out.push_back({TerminalAction::Back}); break;
            case 'q': out.push_back({TerminalAction::Quit}); break;
            case 'h':
            case '?': out.push_back({TerminalAction::Help}); break;
            default:
                if (c >= '1' && c <= '9') out.push_back({TerminalAction::Choose, KeyCode::None, c - '0'});
                break;
        }
    }
    return out;
}

std::vector<TerminalCommand> DecodeInputLine(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {{TerminalAction::Key, engine::KeyCode::Return, 0}};
    line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
    int number = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), number);
    if (ec == std::errc() && end == line.data() + line.size() && number > 0)
        return {{TerminalAction::Choose, engine::KeyCode::None, number}};
    return DecodeTerminalInput(line);
}

std::string TerminalHelpText() {
    return "keys: Enter/Space continue, 1-9 pick a choice or button, s skip on/off, a auto-play on/off,\n"
           "      b back key, arrows/Esc/A/B as keys, q quit, h this help\n"
           "      :N Enter works item N of the panel in front (toggles and sliders too), :N VALUE sets a\n"
           "      slider, : Enter lists them\n";
}

namespace {

// A choice the story shows but does not let the player take yet: its button is switched off itself,
// not only for the moment a panel fades.
bool Locked(const VisibleChoice& choice) { return choice.button && !choice.button->interactable; }
constexpr const char* kLockedMark = " (locked)";
constexpr double kNumbersHeldAfterMiniGame = 1.0;

// What typed and piped play share: the printing, the views and what a command does.
class Session {
public:
    Session(engine::World& world, EngineBridge& bridge, const TerminalPlayOptions& options)
        : world_(world),
          bridge_(bridge),
          out_(options.out ? options.out : stdout),
          views_(MakeTerminalViews()),
          context_{world, bridge, [this](const std::string& line) { Print(line); }},
          miniGames_(world) {
        bridge_.SetListener({
            .printed = [this](const engine::PrintedMessage& m) { Print(ReaderText(EngineBridge::Describe(m))); },
            .choices =
                [this](const std::vector<VisibleChoice>& choices) {
                    for (std::size_t i = 0; i < choices.size(); ++i)
                        Print("  " + std::to_string(i + 1) + ") " + ReaderText(choices[i].summary) +
                              (Locked(choices[i]) ? kLockedMark : ""));
                },
            // A panel showing or hiding is not yet something to answer: its text follows.
            .panel = [this](const std::string& name,
                            bool visible) { Print("[" + name + (visible ? " shown]" : " hidden]"), false); },
        });
        std::fputs(TerminalHelpText().c_str(), out_);
        std::fflush(out_);
    }
    ~Session() { bridge_.SetListener({}); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Print(const std::string& line, bool news = true) {
        std::fprintf(out_, "%s\n", line.c_str());
        if (news) ++printed_;
    }
    // Lines printed so far that the player may answer: piped play watches it to see the screen change.
    [[nodiscard]] unsigned long printed() const { return printed_; }

    void AfterFrame() {
        // A mini-game's targets are buttons too: while one is on screen its own view speaks for it.
        const bool miniGame = miniGames_.Current() != MiniGameKind::None;
        if (hadMiniGame_ && !miniGame) miniGameEndedAt_ = world_.time().unscaledTime();
        hadMiniGame_ = miniGame;
        for (const auto& line : miniGames_.Report()) Print(line);
        if (!miniGame)
            for (auto& view : views_) view->AfterFrame(context_);
        // The next step of a stroke, for the next frame.
        miniGames_.BeforeFrame();
        std::fflush(out_);
    }

    // Typed bytes: a mini-game on screen takes the numbers typed for it; the rest is returned.
    [[nodiscard]] std::string TakeTyped(std::string_view bytes) {
        auto taken = miniGames_.Consume(bytes);
        for (const auto& message : taken.messages) Print(message, false);
        return taken.rest;
    }
    // A piped line that is a number, while a mini-game is on screen, is the mini-game's.
    [[nodiscard]] bool TakeLine(const std::string& line) {
        if (miniGames_.Current() == MiniGameKind::None) return false;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) return false;
        const std::string number = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        if (number.find_first_not_of("0123456789.-") != std::string::npos) return false;
        Print(miniGames_.Submit(number));
        return true;
    }

    [[nodiscard]] bool ViewsWait() {
        if (miniGames_.Current() != MiniGameKind::None && !miniGames_.StrokeInProgress()) return true;
        for (auto& view : views_)
            if (view->WaitsForPlayer(context_)) return true;
        return false;
    }

    // A ':' line: the panel in front's buttons, toggles and sliders (PanelControls).
    void PanelCommand(const std::string& line) {
        std::istringstream answer(RunPanelCommand(world_, line));
        for (std::string text; std::getline(answer, text);) Print(text);
        std::fflush(out_);
    }

    void Apply(const TerminalCommand& command) {
        // Numbers that come just as a mini-game ends were typed for it, not to pick a choice or a
        // button that has barely appeared (nobody reads and answers one that fast).
        if (command.action == TerminalAction::Choose && miniGameEndedAt_ >= 0 &&
            world_.time().unscaledTime() - miniGameEndedAt_ < kNumbersHeldAfterMiniGame) {
            Print("(the mini-game is over: " + std::to_string(command.choice) + " was not taken)", false);
            std::fflush(out_);
            return;
        }
        for (auto& view : views_)
            if (view->OnCommand(context_, command)) return;
        switch (command.action) {
            case TerminalAction::Key: world_.input().QueueKeyPress(command.key); break;
            case TerminalAction::Choose: {
                const auto choices = bridge_.VisibleChoices();
                const auto index = static_cast<std::size_t>(command.choice - 1);
                if (index < choices.size() && Locked(choices[index]))
                    Print("(choice " + std::to_string(command.choice) + " is locked)");
                else if (index < choices.size() && choices[index].button && choices[index].button->IsInteractable())
                    choices[index].button->Click();
                else
                    Print("(no choice " + std::to_string(command.choice) + ")");
                break;
            }
            case TerminalAction::ToggleSkip: Print(bridge_.ToggleSkip() ? "(skip on)" : "(skip off)"); break;
            case TerminalAction::ToggleAuto: Print(bridge_.ToggleAuto() ? "(auto-play on)" : "(auto-play off)"); break;
            case TerminalAction::Back:
                if (!bridge_.PressBackKey()) Print("(nothing takes the back key)");
                break;
            case TerminalAction::Quit: world_.application().Quit(0); break;
            case TerminalAction::Help: std::fputs(TerminalHelpText().c_str(), out_); break;
        }
        std::fflush(out_);
    }

private:
    engine::World& world_;
    EngineBridge& bridge_;
    std::FILE* out_;
    std::vector<std::unique_ptr<TerminalView>> views_;
    TerminalContext context_;
    MiniGameView miniGames_;
    unsigned long printed_ = 0;
    bool hadMiniGame_ = false;
    double miniGameEndedAt_ = -1;  // unscaled time the last mini-game left the screen
};

}  // namespace

void RunTerminalPlay(engine::World& world, EngineBridge& bridge, const TerminalPlayOptions& options) {
    using Clock = std::chrono::steady_clock;
    const RawTerminal terminal;
    Session session(world, bridge, options);
    PanelCommandLine commandLine;  // ':' lines for the panel in front, collected across reads

    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.fixedDt));
    const auto step = [&](int frames) {
        if (frames > 1 && options.stepFrameOf)
            options.stepFrameOf(frames * options.fixedDt);
        else
            for (int i = 0; i < frames; ++i) options.stepFrame();
    };
    // The frame slot the next frame belongs to; frames are whole slots of fixedDt of real time.
    auto nextFrame = Clock::now() + frame;
    double still = 0;  // game time since something was typed, printed or animated
    unsigned long printed = session.printed();
    bool inputEnded = false;
    auto& app = world.application();
    while (!app.quitRequested() && !(options.stopRequested && options.stopRequested())) {
        // How long to wait: the next frame slot, or while idle until the game's next timed thing.
        const double due = world.SecondsUntilNextEvent();
        const bool idle = still >= kIdleSettleSeconds - 1e-9 && due > options.fixedDt;
        auto wakeAt = nextFrame;
        if (idle) {
            const double sleep = std::min(due, kMaxIdleSleep);
            // Woken at the start of the slot in which the event is due, never later.
            const auto slots = std::max(1.0, std::floor(sleep / options.fixedDt + 1e-9));
            wakeAt = nextFrame + frame * (static_cast<long>(slots) - 1);
        }
        // Waits for a key or the wake time, whichever comes first.
        for (;;) {
            const auto now = Clock::now();
            if (now >= wakeAt) break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(wakeAt - now).count() + 1;
            if (inputEnded) {
                std::this_thread::sleep_until(wakeAt);
                break;
            }
            pollfd in{STDIN_FILENO, POLLIN, 0};
            const int ready = ::poll(&in, 1, static_cast<int>(std::min<long long>(left, 1000)));
            if (ready > 0) break;
        }
        char buffer[64];
        const ssize_t n = inputEnded ? 0 : read(STDIN_FILENO, buffer, sizeof buffer);
        // A terminal that went away reads as ready and empty for ever: from then on only sleep.
        if (n == 0) {
            pollfd in{STDIN_FILENO, POLLIN, 0};
            inputEnded = ::poll(&in, 1, 0) > 0 && (in.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        }
        // A mini-game on screen takes the typed numbers first; what it leaves is panel commands and keys.
        const std::string rest = session.TakeTyped(std::string_view(buffer, n > 0 ? static_cast<std::size_t>(n) : 0));
        std::vector<std::string> panelLines;
        const std::string keys = commandLine.Feed(rest, panelLines);
        for (const auto& line : panelLines) session.PanelCommand(line);
        for (const auto& command : DecodeTerminalInput(keys)) session.Apply(command);
        if (app.quitRequested()) break;

        // Every slot of real time since the last frame is game time this frame gets.
        auto now = Clock::now();
        // After a stall (the process was suspended) go on from now: the stall is not game time.
        const bool stalled = now - wakeAt > std::chrono::milliseconds(250);
        if (stalled) now = wakeAt;
        int frames = 1;
        while (nextFrame + frame <= now && frames < 1000) {
            nextFrame += frame;
            ++frames;
        }
        nextFrame = stalled ? Clock::now() + frame : nextFrame + frame;
        step(frames);
        session.AfterFrame();

        if (n > 0 || session.printed() != printed || world.SecondsUntilNextEvent() <= 0) {
            printed = session.printed();
            still = 0;
        } else {
            still += frames * options.fixedDt;
        }
    }
}

namespace {

// Lines read straight from a descriptor, a poll at a time, so that a stop signal is heard while the
// player has not typed the next line (a blocking read would be resumed after the signal).
class DescriptorLines {
public:
    explicit DescriptorLines(int fd) : fd_(fd) {}

    // The next line without its newline; nullopt at the end of the input or once `stopped` is true.
    std::optional<std::string> Next(const std::function<bool()>& stopped) {
        for (;;) {
            if (const auto newline = buffer_.find('\n'); newline != std::string::npos) {
                std::string line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                return line;
            }
            if (ended_) {
                if (buffer_.empty()) return std::nullopt;
                return std::exchange(buffer_, {});
            }
            if (stopped()) return std::nullopt;
            pollfd ready{fd_, POLLIN, 0};
            const int polled = ::poll(&ready, 1, 100);
            if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
            char chunk[4096];
            const ssize_t n = polled < 0 ? -1 : ::read(fd_, chunk, sizeof chunk);
            if (n > 0)
                buffer_.append(chunk, static_cast<std::size_t>(n));
            else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                ended_ = true;
        }
    }

private:
    int fd_;
    std::string buffer_;
    bool ended_ = false;
};

}  // namespace

void RunLinePlay(engine::World& world, EngineBridge& bridge, const TerminalPlayOptions& options, int fd) {
    Session session(world, bridge, options);
    auto& app = world.application();
    const auto stopped = [&] { return app.quitRequested() || (options.stopRequested && options.stopRequested()); };

    // Runs frames until the game waits for the player: something new was printed and the screen then
    // stayed still for a moment, or a view waits, or nothing at all happened for the line limit.
    const auto waitForPlayer = [&] {
        const unsigned long before = session.printed();
        unsigned long seen = before;
        double waited = 0;
        double still = 0;
        while (!stopped()) {
            options.stepFrame();
            session.AfterFrame();
            waited += options.fixedDt;
            if (session.printed() != seen) {
                seen = session.printed();
                still = 0;
            } else {
                still += options.fixedDt;
            }
            const bool settled = still >= options.settleSeconds - 1e-9;
            if (settled && (seen != before || session.ViewsWait())) return;
            if (waited >= options.lineLimitSeconds - 1e-9) return;
        }
    };

    waitForPlayer();
    DescriptorLines lines(fd);
    while (!stopped()) {
        const auto next = lines.Next(stopped);
        if (!next) {
            if (!stopped()) app.Quit(0);
            break;
        }
        const std::string& line = *next;
        if (const auto first = line.find_first_not_of(" \t"); first != std::string::npos && line[first] == ':')
            session.PanelCommand(line.substr(first + 1));
        else if (!session.TakeLine(line))
            for (const auto& command : DecodeInputLine(line)) session.Apply(command);
        if (stopped()) break;
        waitForPlayer();
    }
}

}  // namespace veyra::frontend
