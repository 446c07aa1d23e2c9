#pragma once
// The mini-games in text, for terminal play. While one is on screen the player types a number and
// Enter:
//   tap game     each target is told by number with its text as it comes up ("Targets: 3) Knead");
//                "3" taps target 3
//   scratch-off  a 4 × 8 grid of how much of each part is still covered (9 = all of it, 0 = none);
//                row then column ("23": row 2, column 3) rubs that part with a stroke of the finger
//   slider       its value; a number ("0.4", "1.2") drags it there and lets go
// Everything goes to the game as the player's own input would: a tap is a click of the target's
// button, a rub and a drag are pointer strokes played one step per frame, so the game's rules
// (the tap windows, the brush, the glide on release) decide what happens.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {
class World;
}

namespace veyra {
class DissolveController;
class EraseUI;
class QTEUI;
}  // namespace veyra

namespace veyra::frontend {

enum class MiniGameKind { None, Tap, Scratch, Slider };

class MiniGameView {
public:
    static constexpr int kGridRows = 4;
    static constexpr int kGridColumns = 8;

    explicit MiniGameView(engine::World& world);

    // The mini-game on screen now.
    [[nodiscard]] MiniGameKind Current() const;

    struct Consumed {
        std::string rest;                   // bytes for the usual terminal keys
        std::vector<std::string> messages;  // echo and answers to show
    };
    // While a mini-game is on screen, digits, '.', backspace and the Enter that ends a number are
    // the mini-game's (not echoed: the answer to the Enter names the number); the rest passes on.
    [[nodiscard]] Consumed Consume(std::string_view bytes);
    // One typed number; returns what to tell the player.
    [[nodiscard]] std::string Submit(const std::string& line);

    // Before each frame: the next step of a stroke in progress.
    void BeforeFrame();
    // After each frame: the lines to show for what changed (nothing when nothing did).
    [[nodiscard]] std::vector<std::string> Report();

    // The scratch-off's grid, row 1 at the top: a digit per part, tenths still covered.
    [[nodiscard]] std::vector<std::string> Grid() const;
    [[nodiscard]] bool StrokeInProgress() const { return !steps_.empty(); }

private:
    struct PointerStep {
        engine::Vec2 position;
        bool down = false;
        bool up = false;
    };

    [[nodiscard]] QTEUI* Tap() const;
    [[nodiscard]] EraseUI* Scratch() const;
    [[nodiscard]] DissolveController* Slider() const;
    std::string TapTarget(int number);
    std::string ScratchCell(int row, int column);
    std::string MoveSlider(float value);

    engine::World& world_;
    std::string typed_;
    std::deque<PointerStep> steps_;
    MiniGameKind shown_ = MiniGameKind::None;
    std::vector<std::string> lastTargets_;
    std::string lastScore_;
    std::vector<std::string> lastGrid_;
    std::string lastSlider_;
};

}  // namespace veyra::frontend
