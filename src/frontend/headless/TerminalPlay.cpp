#include "frontend/headless/TerminalPlay.h"

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

#include "frontend/common/EngineBridge.h"
#include "frontend/headless/MiniGameView.h"
#include "frontend/headless/PanelMenu.h"
#include "frontend/headless/RawTerminal.h"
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

std::string TerminalHelpText() {
    return "keys: Enter/Space continue, 1-9 pick a choice or button, s skip on/off, a auto-play on/off,\n"
           "      b back key, arrows/Esc as keys, q quit, h this help\n";
}

void RunTerminalPlay(engine::World& world, EngineBridge& bridge, const TerminalPlayOptions& options) {
    const RawTerminal terminal;
    bridge.SetListener({
        .printed = [](const engine::PrintedMessage& m) { std::printf("%s\n", EngineBridge::Describe(m).c_str()); },
        .choices =
            [](const std::vector<VisibleChoice>& choices) {
                for (std::size_t i = 0; i < choices.size(); ++i)
                    std::printf("  %zu) %s\n", i + 1, choices[i].summary.c_str());
            },
        .panel = [](const std::string& name, bool visible) { std::printf("[%s %s]\n", name.c_str(), visible ? "shown" : "hidden"); },
    });
    std::fputs(TerminalHelpText().c_str(), stdout);
    std::fflush(stdout);
    MiniGameView miniGames(world);

    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(options.fixedDt));
    auto nextFrame = std::chrono::steady_clock::now();
    auto& app = world.application();
    PanelMenu menu;  // the buttons of the panel in front, numbered when no choice is
    while (!app.quitRequested() && !(options.stopRequested && options.stopRequested())) {
        char buffer[64];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        // A mini-game on screen takes the numbers typed for it; the other keys work as always.
        auto typed = miniGames.Consume(std::string_view(buffer, n > 0 ? static_cast<std::size_t>(n) : 0));
        for (const auto& message : typed.messages) std::printf("%s\n", message.c_str());
        for (const auto& command : DecodeTerminalInput(typed.rest)) {
            switch (command.action) {
                case TerminalAction::Key: world.input().QueueKeyPress(command.key); break;
                case TerminalAction::Choose: {
                    const auto choices = bridge.VisibleChoices();
                    const auto index = static_cast<std::size_t>(command.choice - 1);
                    if (index < choices.size() && choices[index].button && choices[index].button->IsInteractable())
                        choices[index].button->Click();
                    else if (choices.empty() && menu.Pick(command.choice))
                        break;
                    else
                        std::printf("(no choice %d)\n", command.choice);
                    break;
                }
                case TerminalAction::ToggleSkip: std::printf("(skip %s)\n", bridge.ToggleSkip() ? "on" : "off"); break;
                case TerminalAction::ToggleAuto: std::printf("(auto-play %s)\n", bridge.ToggleAuto() ? "on" : "off"); break;
                case TerminalAction::Back:
                    if (!bridge.PressBackKey()) std::printf("(nothing takes the back key)\n");
                    break;
                case TerminalAction::Quit: app.Quit(0); break;
                case TerminalAction::Help: std::fputs(TerminalHelpText().c_str(), stdout); break;
            }
        }
        if (app.quitRequested()) break;
        miniGames.BeforeFrame();
        options.stepFrame();
        for (const auto& line : miniGames.Report()) std::printf("%s\n", line.c_str());
        // A mini-game's targets are buttons too; its own view numbers them.
        if (miniGames.Current() == MiniGameKind::None)
            menu.Update(
                world, !bridge.VisibleChoices().empty(),
                [](const auto& entries) { std::printf("  %s\n", PanelMenu::Describe(entries).c_str()); },
                [](const auto& texts) {
                    for (const auto& text : texts) std::printf("  | %s\n", text.c_str());
                });
        std::fflush(stdout);
        nextFrame += frame;
        // After a stall (the process was suspended) go on from now instead of racing to catch up.
        if (const auto now = std::chrono::steady_clock::now(); now - nextFrame > std::chrono::milliseconds(250)) nextFrame = now;
        std::this_thread::sleep_until(nextFrame);
    }
    bridge.SetListener({});
}

}  // namespace veyra::frontend
