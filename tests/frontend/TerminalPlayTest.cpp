/*
 * Checks how typed bytes become commands in terminal play, as tables of input and expected
 * commands. DecodeTerminalInput reads raw key presses, including the escape sequences of the arrow
 * keys. DecodeInputLine reads a whole piped line as one move and goes back to single keys when the
 * line is neither blank nor a number.
 */
#include <gtest/gtest.h>

#include "frontend/headless/TerminalPlay.h"

namespace veyra::frontend {
namespace {

using engine::KeyCode;

TerminalCommand Key(KeyCode k) { return {TerminalAction::Key, k, 0}; }
// A command is compared as a whole, so fields an action does not use must hold these defaults: no
// key, and choice 0.
TerminalCommand Do(TerminalAction a, int choice = 0) { return {a, KeyCode::None, choice}; }

TEST(TerminalPlayTest, KeysBecomeTheGamesInputs) {
    // Case matters for a and b, where the small letter is a command and the capital a key, but not
    // for s. 0 is no choice and x has no meaning, so "0x" gives nothing. Arrows are accepted in
    // both forms terminals send, ESC [ and ESC O. A lone ESC is the Escape key, while a sequence
    // cut off after the bracket gives nothing.
    const std::vector<std::pair<std::string, std::vector<TerminalCommand>>> cases = {
        {"\r", {Key(KeyCode::Return)}},
        {"\n", {Key(KeyCode::Return)}},
        {" ", {Key(KeyCode::Space)}},
        {"3", {Do(TerminalAction::Choose, 3)}},
        {"0x", {}},
        {"sSa", {Do(TerminalAction::ToggleSkip), Do(TerminalAction::ToggleSkip), Do(TerminalAction::ToggleAuto)}},
        // capital A and B are the letter keys, for the title's hidden sequence
        {"BA", {Key(KeyCode::B), Key(KeyCode::A)}},
        {"bqh?",
         {Do(TerminalAction::Back), Do(TerminalAction::Quit), Do(TerminalAction::Help), Do(TerminalAction::Help)}},
        {"\x1b[A\x1b[B\x1b[C\x1b[D",
         {Key(KeyCode::UpArrow), Key(KeyCode::DownArrow), Key(KeyCode::RightArrow), Key(KeyCode::LeftArrow)}},
        {"\x1bOA", {Key(KeyCode::UpArrow)}},
        // Page Up and the like are skipped whole, not read as their letters.
        {"\x1b[5~q", {Do(TerminalAction::Quit)}},
        {"\x1b", {Key(KeyCode::Escape)}},
        {"\x1b[", {}},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(DecodeTerminalInput(bytes), expected) << ::testing::PrintToString(bytes);
}

}  // namespace
}  // namespace veyra::frontend

namespace veyra::frontend {
namespace {

TEST(TerminalPlayTest, APipedLineIsOneMove) {
    using engine::KeyCode;
    const TerminalCommand next{TerminalAction::Key, KeyCode::Return, 0};
    // " 12 " is choice 12, where single keys would give choice 1 and then choice 2. Spaces around
    // the number and a trailing carriage return do not count. "1a" is not a number as a whole, so
    // it is read as the key 1 and then the key a.
    const std::vector<std::pair<std::string, std::vector<TerminalCommand>>> cases = {
        {"", {next}},
        {"  \r", {next}},
        {"2", {{TerminalAction::Choose, KeyCode::None, 2}}},
        {" 12 ", {{TerminalAction::Choose, KeyCode::None, 12}}},
        {"q", {{TerminalAction::Quit, KeyCode::None, 0}}},
        // Not a number: read as the keys a terminal player would type.
        {"0", {}},
        {"1a", {{TerminalAction::Choose, KeyCode::None, 1}, {TerminalAction::ToggleAuto, KeyCode::None, 0}}},
        {"s", {{TerminalAction::ToggleSkip, KeyCode::None, 0}}},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(DecodeInputLine(line), expected) << ::testing::PrintToString(line);
}

}  // namespace
}  // namespace veyra::frontend
