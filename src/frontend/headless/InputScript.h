#pragma once
// The input-script language of `veyra --input FILE`: one step a line, `#` starts a comment (outside
// quotes), blank lines are skipped. The whole file is read before the game boots, so a typo on the
// last line stops the run before anything has happened, with every bad line named.
//
//   wait SECONDS          frames N              until "TEXT" [SECS]     expect "TEXT"
//   click PATH            choose N              key KEY                 pointer X Y
//   down                  up                    tap PATH                drag PATH FROM TO SECS
//   back                  quit                  resize W H              display W H
//   hover PATH (the pointer moves over the object)
//
// PATH is an object path from the root ("/UI/Title/Start"), bare or in double quotes when a name
// holds spaces. Texts are in double quotes; `\"` and `\\` stand for a quote and a backslash.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/KeyCode.h"

namespace veyra::frontend {

enum class InputStepKind {
    Wait,
    Frames,
    Until,
    Expect,
    Click,
    Choose,
    Key,
    Pointer,
    Down,
    Up,
    Tap,
    Drag,
    Back,
    Quit,
    Screenshot,
    Hover,
    Resize,
    Display
};

struct InputStep {
    InputStepKind kind = InputStepKind::Wait;
    int line = 0;               // 1-based line in the file, for messages
    std::string source;         // the line as written, without its comment
    double seconds = 0;         // wait, until (its limit), drag
    long long count = 0;        // frames, choose
    int width = 0, height = 0;  // resize, display: pixels
    std::string text;           // until, expect
    std::string path;           // click, tap, drag, hover; screenshot: the PNG file
    float x = 0, y = 0;         // pointer
    float from = 0, to = 0;     // drag: slider values
    engine::KeyCode key = engine::KeyCode::None;
};

struct InputScriptParse {
    std::vector<InputStep> steps;
    // "input.txt:4: message", one per bad line; empty when the script is good.
    std::vector<std::string> errors;
    [[nodiscard]] bool ok() const { return errors.empty(); }
};

class InputScript {
public:
    // Seconds an `until` waits when the line gives no limit.
    static constexpr double kDefaultUntilLimit = 30;

    // `label` names the file in messages (the path as the user gave it).
    [[nodiscard]] static InputScriptParse Parse(std::string_view text, const std::string& label);
};

[[nodiscard]] std::string_view InputStepName(InputStepKind kind);

}  // namespace veyra::frontend
