/*
 * Pins down the input script language: which fields of a step each command fills, and the exact
 * message each malformed line gives. InputScript::Parse takes the whole text and a label, and
 * returns both the steps and the errors, so one bad line does not hide the next. Valid lines go
 * one at a time through ParseOne into a table of checks. Malformed ones are placed on the second
 * line of a script, so that the line number in the message is tested too.
 */
#include <gtest/gtest.h>

#include "frontend/headless/InputScript.h"

namespace veyra::frontend {
namespace {

// Returns a value, so it cannot use ASSERT, which needs a void function. A line that gives no step
// is recorded as a failure and answered with a default step, since front() on an empty vector is
// undefined.
InputStep ParseOne(const std::string& line) {
    const auto parsed = InputScript::Parse(line, "in.txt");
    EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors.front());
    EXPECT_EQ(parsed.steps.size(), 1u) << line;
    return parsed.steps.empty() ? InputStep{} : parsed.steps.front();
}

TEST(InputScriptTest, EveryLineKindIsRead) {
    using K = InputStepKind;
    struct Case {
        std::string line;
        // Looks at the fields its command fills; several cases check a single variation of a
        // command covered beside them.
        std::function<void(const InputStep&)> check;
    };
    const std::vector<Case> cases = {
        {"wait 1.5",
         [](const InputStep& s) {
             EXPECT_EQ(s.kind, K::Wait);
             EXPECT_DOUBLE_EQ(s.seconds, 1.5);
         }},
        {"wait 0", [](const InputStep& s) { EXPECT_DOUBLE_EQ(s.seconds, 0); }},
        {"frames 12",
         [](const InputStep& s) {
             EXPECT_EQ(s.kind, K::Frames);
             // The same count field holds a number of frames here and a choice number for choose.
             EXPECT_EQ(s.count, 12);
         }},
        {"until \"Kai: What lantern?\"",
         [](const InputStep& s) {
             EXPECT_EQ(s.kind, K::Until);
             EXPECT_EQ(s.text, "Kai: What lantern?");
             // With no time written, until gets the default limit, so a step does not wait for
             // ever on a line that does not come.
             EXPECT_DOUBLE_EQ(s.seconds, InputScript::kDefaultUntilLimit);
         }},
        {"until \"x\" 2.5", [](const InputStep& s) { EXPECT_DOUBLE_EQ(s.seconds, 2.5); }},
        {"until \"say \\\"hi\\\" # not a comment \\\\\"",
         [](const InputStep& s) { EXPECT_EQ(s.text, "say \"hi\" # not a comment \\"); }},
        {"expect \"Printed:\"",
         [](const InputStep& s) {
             EXPECT_EQ(s.kind, K::Expect);
             EXPECT_EQ(s.text, "Printed:");
         }},
        {"click /UI/Title/Start",
         [](const InputStep& s) {
             EXPECT_EQ(s.kind, K::Click);
             EXPECT_EQ(s.path, "/UI/Title/Start");
         }},
        {"click \"/UI/Main Menu/Start\"", [](const InputStep& s) { EXPECT_EQ(s.path, "/UI/Main Menu/Start"); }},
        {"choose 2",
         [](const InputStep& s) {
             EXPECT_EQ(s.kind, K::Choose);
             EXPECT_EQ(s.count, 2);
         }},
        {"key Return",
         [](const InputStep& s) {
             EXPECT_EQ(s.kind, K::Key);
             // Key names may be written in lower case, as "key p" below shows, and may be short
             // forms: "Up" means UpArrow. Command names, by contrast, are case-sensitive.
             EXPECT_EQ(s.key, engine::KeyCode::Return);
         }},
        {"key p", [](const InputStep& s) { EXPECT_EQ(s.key, engine::KeyCode::P); }},
        {"key Up", [](const InputStep& s) { EXPECT_EQ(s.key, engine::KeyCode::UpArrow); }},
        {"pointer 960 -5.5",
         [](const InputStep& s) {
             EXPECT_EQ(s.kind, K::Pointer);
             EXPECT_FLOAT_EQ(s.x, 960);
             // Negative and fractional coordinates are accepted, so a script can place the pointer
             // off the screen.
             EXPECT_FLOAT_EQ(s.y, -5.5f);
         }},
        {"screenshot \"shots/first line.png\"",
         [](const InputStep& s) {
             EXPECT_EQ(s.kind, K::Screenshot);
             // The quotes allow the space in the name and are not part of the stored path.
             EXPECT_EQ(s.path, "shots/first line.png");
         }},
        {"down", [](const InputStep& s) { EXPECT_EQ(s.kind, K::Down); }},
        {"up", [](const InputStep& s) { EXPECT_EQ(s.kind, K::Up); }},
        {"tap /UI/Dialogue",
         [](const InputStep& s) {
             EXPECT_EQ(s.kind, K::Tap);
             EXPECT_EQ(s.path, "/UI/Dialogue");
         }},
        {"hover /UI/ModalUI/Settings/MusicVolume",
         [](const InputStep& s) {
             EXPECT_EQ(s.kind, K::Hover);
             EXPECT_EQ(s.path, "/UI/ModalUI/Settings/MusicVolume");
         }},
        {"drag /UI/Settings/Volume 0 0.75 0.5",
         [](const InputStep& s) {
             EXPECT_EQ(s.kind, K::Drag);
             EXPECT_EQ(s.path, "/UI/Settings/Volume");
             // The order in the line is start value, end value, then seconds: 0, 0.75 and 0.5.
             EXPECT_FLOAT_EQ(s.from, 0);
             EXPECT_FLOAT_EQ(s.to, 0.75f);
             EXPECT_DOUBLE_EQ(s.seconds, 0.5);
         }},
        {"back", [](const InputStep& s) { EXPECT_EQ(s.kind, K::Back); }},
        {"resize 1500 843",
         [](const InputStep& s) {
             EXPECT_EQ(s.kind, K::Resize);
             EXPECT_EQ(s.width, 1500);
             EXPECT_EQ(s.height, 843);
         }},
        {"display 2560 1440",
         [](const InputStep& s) {
             EXPECT_EQ(s.kind, K::Display);
             EXPECT_EQ(s.width, 2560);
         }},
        {"  quit   # done",
         [](const InputStep& s) {
             EXPECT_EQ(s.kind, K::Quit);
             // source is the command without its indentation or trailing comment. The driver's
             // failure messages quote it after the file and line.
             EXPECT_EQ(s.source, "quit");
         }},
    };
    for (const auto& c : cases) {
        // Adds the script line to failures raised inside the lambdas, which would otherwise show
        // only the place of the check.
        SCOPED_TRACE(c.line);
        c.check(ParseOne(c.line));
    }
}

TEST(InputScriptTest, CommentsAndBlankLinesAreSkippedAndLinesAreNumbered) {
    const auto parsed =
        InputScript::Parse("# boot\n\n   \nwait 1\r\n  # indented comment\nchoose 1 # the first\n", "in.txt");
    ASSERT_TRUE(parsed.ok());
    ASSERT_EQ(parsed.steps.size(), 2u);
    EXPECT_EQ(parsed.steps[0].line, 4);
    // The line ended in \r\n, and the \r must not be left in the source.
    EXPECT_EQ(parsed.steps[0].source, "wait 1");
    EXPECT_EQ(parsed.steps[1].line, 6);
    EXPECT_EQ(parsed.steps[1].source, "choose 1");
}

TEST(InputScriptTest, MalformedLinesAreNamedWithTheirMessage) {
    // Each pair is a bad line and its message without the file and line prefix. Zero is fine for
    // wait and frames but not for until, choose or a pixel size. "frames 99999999999" fits a
    // 64-bit integer and is refused for its size, while the 20-digit number does not fit and is
    // reported as no whole number. The lines holding a NUL are built with an explicit length, 11
    // and 9 bytes, because a plain literal would end at the NUL.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"jump 3", "unknown command 'jump'"},
        {"Wait 1", "unknown command 'Wait'"},
        {"\"wait\" 1", "a line starts with a command, not a quoted text"},
        {"wait", "wait takes a number of seconds, got none"},
        {"wait 1 2", "wait takes a number of seconds, got 2 arguments"},
        {"wait soon", "wait: 'soon' is not a number of seconds (0 or more)"},
        {"wait -1", "wait: '-1' is not a number of seconds (0 or more)"},
        {"wait \"1\"", "wait: a number of seconds is not a quoted text"},
        {"frames 1.5", "frames: '1.5' is not a whole number of frames (0 or more)"},
        {"frames -3", "frames: '-3' is not a whole number of frames (0 or more)"},
        {"until Kai", "until needs its text in double quotes: until \"Kai\""},
        {"until \"\"", "until: the text is empty, so it would match any line"},
        {"until \"Kai\" 0", "until: '0' is not a number of seconds above 0"},
        {"until \"Kai\" 1 2", "until takes a quoted text and an optional number of seconds, got 3 arguments"},
        {"until \"Kai", "the quoted text has no closing '\"'"},
        {"until \"Kai\"x", "a quoted text must be followed by a space"},
        {"screenshot", "screenshot takes a PNG file name, got none"},
        {"screenshot \"\"", "screenshot: the file name is empty"},
        {"click a\"b", "a quote inside a word; put the whole text in quotes"},
        {"expect", "expect takes a quoted text, got none"},
        {"click", "click takes an object path, got none"},
        {"click \"\"", "click: the object path is empty"},
        {"choose 0", "choose: '0' is not a choice number (1 for the first)"},
        {"choose two", "choose: 'two' is not a choice number (1 for the first)"},
        {"key Hyper", "key: unknown key 'Hyper' (Up Down Left Right A-Z 0-9 Escape Space Return ...)"},
        {"key None", "key: unknown key 'None' (Up Down Left Right A-Z 0-9 Escape Space Return ...)"},
        {"pointer 10", "pointer takes two screen coordinates, got 1 argument"},
        {"pointer 10 far", "pointer: 'far' is not a screen coordinate"},
        {"down now", "down takes no arguments, got 1 argument"},
        {"drag /S 0 1", "drag takes an object path, two slider values and a number of seconds, got 3 arguments"},
        {"drag /S 0 x 1", "drag: 'x' is not a slider value"},
        {"drag /S 0 1 -1", "drag: '-1' is not a number of seconds (0 or more)"},
        {"quit now", "quit takes no arguments, got 1 argument"},
        {"resize 1500", "resize takes a width and a height in pixels, got 1 argument"},
        {"resize 0 720", "resize: '0' is not a whole number of pixels (1 or more)"},
        {"display 20000 1080", "display: at most 16384 pixels a side"},
        // A line with several problems is named by its first.
        {"until Kai 0", "until needs its text in double quotes: until \"Kai\""},
        {"drag \"\" x 1 -1", "drag: the object path is empty"},
        {"resize \"1\" 0", "resize: a whole number of pixels (1 or more) is not a quoted text"},
        // Numbers past what a frame counter or the simulated clock can hold.
        {"wait 1e308", "wait: 1e308 seconds is more than the largest wait, 1000000"},
        {"until \"x\" 1e308", "until: 1e308 seconds is more than the largest wait, 1000000"},
        {"drag /S 0 1 1e300", "drag: 1e300 seconds is more than the largest wait, 1000000"},
        {"frames 99999999999", "frames: 99999999999 is more than the largest, 100000000"},
        {"choose 9223372036854775807", "choose: 9223372036854775807 is more than the largest, 100000000"},
        {"frames 99999999999999999999", "frames: '99999999999999999999' is not a whole number of frames (0 or more)"},
        // A NUL would cut the message short wherever it is printed.
        {std::string("until \"a\0b\"", 11), "a quoted text holds a NUL byte (\\0); remove it"},
        {std::string("click a\0b", 9), "a word holds a NUL byte (\\0); remove it"},
    };
    for (const auto& [line, message] : cases) {
        const auto parsed = InputScript::Parse("wait 1\n" + line + "\n", "scripts/in.txt");
        // Exactly one error is wanted even for a line with several problems. The ASSERT also
        // guards front() below, and it ends the whole test at the first miscount.
        ASSERT_EQ(parsed.errors.size(), 1u) << line;
        EXPECT_EQ(parsed.errors.front(), "scripts/in.txt:2: " + message) << line;
    }
}

TEST(InputScriptTest, EveryBadLineIsReportedNotJustTheFirst) {
    // The quit in the middle is a valid step, and it does not stop the parser from reading on to
    // the third line.
    const auto parsed = InputScript::Parse("wait x\nquit\nchoose 0\n", "in.txt");
    // Checked with ASSERT because the lines below index both entries.
    ASSERT_EQ(parsed.errors.size(), 2u);
    EXPECT_TRUE(parsed.errors[0].starts_with("in.txt:1: "));
    EXPECT_TRUE(parsed.errors[1].starts_with("in.txt:3: "));
}

}  // namespace
}  // namespace veyra::frontend
