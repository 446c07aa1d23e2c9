/*
 * Lets a text terminal play three kinds of mini-game by turning typed numbers into game input and
 * the game's state into lines of text. Input bytes collect in a buffer until Enter. The finished
 * number then either clicks a target at once or fills a queue of pointer steps, which is drained
 * one step per frame. After the frame, reporting compares what is on screen with what it last
 * printed and returns just the differences. The queue ties the two sides together: while it holds
 * steps, new numbers are refused and the grid and slider lines are held back.
 */
#include "frontend/headless/MiniGameView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "minigames/DissolveController.h"
#include "minigames/DissolveUI.h"
#include "minigames/EraseUI.h"
#include "minigames/NumberText.h"
#include "minigames/QTEUI.h"
#include "minigames/SnappableSlider.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture2D.h"

namespace veyra::frontend {

namespace {

// Looked up again on each call instead of being kept, and callers check it for null before asking
// for a panel.
engine::UIManager* Ui() { return engine::ScriptEngine::GetService<engine::UIManager>(); }

// The track the slider maps the pointer along, as the slider itself picks it.
const engine::GameObject& TrackOf(const engine::Slider& slider) {
    // The handle's parent wins over the fill's, and a slider with neither falls back to its own
    // object. MoveSlider turns values into screen positions along this rectangle, so a different
    // choice here would make drags land on the wrong value.
    if (const auto* handle = slider.handleRect.get(); handle && handle->parent()) return *handle->parent();
    if (const auto* fill = slider.fillRect.get(); fill && fill->parent()) return *fill->parent();
    return slider.gameObject();
}

// The fixed two digits also decide what counts as a change in Report: 0.401 and 0.404 both give
// "0.40", so no new line is printed.
std::string TwoDecimals(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
    return buffer;
}

}  // namespace

// Keeps a reference to the world, which therefore has to outlive this object.
MiniGameView::MiniGameView(engine::World& world) : world_(world) {}

// Null unless the panel has started and is visible. The lookups Tap, Scratch and Slider double as
// the test for which game is on, so their conditions must cover whatever the code behind each game
// dereferences.
QTEUI* MiniGameView::Tap() const {
    auto* ui = Ui();
    auto* qte = ui ? ui->GetUI<QTEUI>() : nullptr;
    return qte && qte->start && qte->Visible() ? qte : nullptr;
}

// Requires the texture as well as the start flag, because ScratchCell and Grid dereference it
// without a further check.
EraseUI* MiniGameView::Scratch() const {
    auto* ui = Ui();
    auto* erase = ui ? ui->GetUI<EraseUI>() : nullptr;
    return erase && erase->start && erase->scratchableTexture ? erase : nullptr;
}

// The controller is searched for below the panel and counts once its slider is set. MoveSlider and
// Report rely on that and use the slider directly.
DissolveController* MiniGameView::Slider() const {
    auto* ui = Ui();
    auto* panel = ui ? ui->GetUI<DissolveUI>() : nullptr;
    if (!panel || !panel->Visible()) return nullptr;
    auto* controller = panel->gameObject().GetComponentInChildren<DissolveController>();
    return controller && controller->slider ? controller : nullptr;
}

// The order is a priority: if several panels qualify at once, the tap game wins, then the
// scratch-off.
MiniGameKind MiniGameView::Current() const {
    if (Tap()) return MiniGameKind::Tap;
    if (Scratch()) return MiniGameKind::Scratch;
    if (Slider()) return MiniGameKind::Slider;
    return MiniGameKind::None;
}

// Splits the bytes between the number being typed and the usual keys. The typed part survives
// between calls, so "2" in one read and "3" plus Enter in the next still submit "23". With no game
// on screen, a half-typed number is dropped and the input passes through whole.
MiniGameView::Consumed MiniGameView::Consume(std::string_view bytes) {
    Consumed out;
    if (Current() == MiniGameKind::None) {
        typed_.clear();
        out.rest = bytes;
        return out;
    }
    // Nothing is said per key: the answer to the Enter names what was typed ("(tapped 3)").
    for (const char c : bytes) {
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') {
            typed_ += c;
        } else if ((c == 0x7f || c == 0x08) && !typed_.empty()) {
            // Terminals send either 0x7f or 0x08 for backspace. With nothing typed, backspace and
            // Enter both fall through to the usual keys.
            typed_.pop_back();
        } else if ((c == '\r' || c == '\n') && !typed_.empty()) {
            // Submit takes the buffer by reference, so clearing has to come after the call. The
            // buffer is emptied even when the answer is a refusal.
            out.messages.push_back(Submit(typed_));
            typed_.clear();
        } else {
            out.rest += c;
        }
    }
    return out;
}

// The helpers called from here fetch their panel again without a null check, so they may only be
// reached through the matching case of this switch.
std::string MiniGameView::Submit(const std::string& line) {
    if (!steps_.empty()) return "(wait for the stroke to finish)";
    switch (Current()) {
        case MiniGameKind::Tap: {
            int number = 0;
            const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), number);
            // The whole line has to be used up: "3.5" stops at the dot and "1-2" at the dash, so
            // both are turned down instead of being read as 3 or 1.
            if (ec != std::errc() || end != line.data() + line.size()) return "(type a target's number)";
            return TapTarget(number);
        }
        case MiniGameKind::Scratch:
            // The length is tested first so that both characters can be indexed. One digit each is
            // enough while the grid has fewer than ten rows and columns.
            if (line.size() != 2 || line[0] < '1' || line[0] > '0' + kGridRows || line[1] < '1' ||
                line[1] > '0' + kGridColumns)
                return "(type a row 1-" + std::to_string(kGridRows) + " and a column 1-" +
                       std::to_string(kGridColumns) + ", e.g. 23)";
            return ScratchCell(line[0] - '0', line[1] - '0');
        case MiniGameKind::Slider: {
            float value = 0;
            const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
            // from_chars also reads "inf" and "nan", and a NaN would slip past the range
            // comparison in MoveSlider.
            if (ec != std::errc() || end != line.data() + line.size() || !std::isfinite(value))
                return "(type a number)";
            return MoveSlider(value);
        }
        case MiniGameKind::None: break;
    }
    return "(no mini-game is on screen)";
}

// Finds the target by object name, so 3 looks for "Target3". Inactive objects are passed over and
// the search goes on, but a matching active one whose button can't be pressed ends it with the "no
// target" answer.
std::string MiniGameView::TapTarget(int number) {
    QTEUI* qte = Tap();
    const std::string name = "Target" + std::to_string(number);
    for (const auto& target : qte->buttonList) {
        engine::GameObject* object = target->Button.get();
        if (!object || object->name() != name || !object->activeInHierarchy()) continue;
        auto* button = object->GetComponent<engine::Button>();
        if (!button || !button->IsInteractable()) break;
        button->Click();
        return "(tapped " + std::to_string(number) + ")";
    }
    return "(no target " + std::to_string(number) + ")";
}

// Queues a zigzag stroke over one cell; nothing is rubbed until BeforeFrame plays it. On an 800 by
// 400 texture, row 2, column 3 spans x 200 to 300 and y 200 to 300, with y growing upwards.
std::string MiniGameView::ScratchCell(int row, int column) {
    EraseUI* erase = Scratch();
    const engine::GameObject* mask = erase->rectTransform.get();
    if (!mask) return "(the picture is not on screen)";
    const engine::Rect local = engine::LocalRect(*mask);
    const auto& texture = *erase->scratchableTexture;
    const auto w = static_cast<float>(texture.width());
    const auto h = static_cast<float>(texture.height());
    // Texture pixels of the part; row 1 is the top.
    const float x0 = w * static_cast<float>(column - 1) / kGridColumns;
    const float x1 = w * static_cast<float>(column) / kGridColumns;
    const float yTop = h * static_cast<float>(kGridRows - row + 1) / kGridRows;
    const float yBottom = h * static_cast<float>(kGridRows - row) / kGridRows;
    // Texture pixels become a point measured from the middle of the rectangle: tx = w / 2 gives 0,
    // and tx = w gives half the width.
    const auto screenAt = [&](float tx, float ty) {
        const engine::Vec2 point{(tx / w - 0.5f) * local.width, (ty / h - 0.5f) * local.height};
        return engine::LocalPointToScreenPoint(*mask, point).value_or(engine::Vec2{});
    };
    // Passes half a brush apart, from the middle of the top band to the bottom one, left and right.
    const float spacing = std::max(1.0f, erase->brushSize() * 0.5f);
    // With a brush size of 40 the spacing is 20, so a cell 100 high takes 5 passes, at 90, 70, 50,
    // 30 and 10 above its lower edge. There is at least one pass, which the release step below
    // needs in order to have a last position.
    const int passes = std::max(1, static_cast<int>(std::ceil((yTop - yBottom) / spacing)));
    bool leftToRight = true;
    for (int p = 0; p < passes; ++p) {
        const float y = yTop - (static_cast<float>(p) + 0.5f) * (yTop - yBottom) / static_cast<float>(passes);
        const float from = leftToRight ? x0 : x1;
        const float to = leftToRight ? x1 : x0;
        // Only the first point presses. Later passes start with a plain move, so the finger stays
        // down between them and the cell is one unbroken stroke.
        if (p == 0)
            steps_.push_back({screenAt(from, y), true, false});
        else
            steps_.push_back({screenAt(from, y), false, false});
        steps_.push_back({screenAt(to, y), false, false});
        leftToRight = !leftToRight;
    }
    steps_.push_back({steps_.back().position, false, true});
    return "(rubbing row " + std::to_string(row) + ", column " + std::to_string(column) + ")";
}

// Queues a press on the handle, twelve moves and a release. Values outside the range are refused,
// not clamped.
std::string MiniGameView::MoveSlider(float value) {
    const auto& slider = *Slider()->slider;
    // Sorted because a slider's minimum may be the larger number; pointFor keeps the original
    // order, so the direction of travel stays right.
    const float low = std::min(slider.minValue(), slider.maxValue());
    const float high = std::max(slider.minValue(), slider.maxValue());
    if (value < low || value > high)
        return "(the slider goes from " + NumberText(low) + " to " + NumberText(high) + ")";
    const auto rect = engine::ScreenRect(TrackOf(slider));
    if (!rect || !(rect->width > 0)) return "(the slider is not on screen)";
    const bool vertical = slider.direction() == engine::SliderDirection::BottomToTop ||
                          slider.direction() == engine::SliderDirection::TopToBottom;
    const bool reversed = slider.direction() == engine::SliderDirection::RightToLeft ||
                          slider.direction() == engine::SliderDirection::TopToBottom;
    const auto pointFor = [&](float v, bool inside) {
        // Share of the track from the minimum end. For a range of 0 to 2, the value 1.2 gives 0.6,
        // which on a track starting at 100 and 200 long is 220, or 180 when reversed. An empty
        // range gives 0 instead of dividing by zero.
        float t = high > low ? (v - slider.minValue()) / (slider.maxValue() - slider.minValue()) : 0;
        if (reversed) t = 1 - t;
        // Starts from the centre, so the axis across the track stays in its middle and just the
        // other one is overwritten.
        engine::Vec2 p = rect->center();
        float& along = vertical ? p.y : p.x;
        const float start = vertical ? rect->y : rect->x;
        const float length = vertical ? rect->height : rect->width;
        along = start + t * length;
        // The press must land on the slider; the far edge is outside its rectangle.
        if (inside) along = std::clamp(along, start, start + length - 0.01f);
        return p;
    };
    // Pick the handle up where it is, so the press does not make it jump.
    const float from = slider.value();
    steps_.push_back({pointFor(from, true), true, false});
    constexpr int kFrames = 12;
    // Equal shares of the way: from 0 to 1.2 the pointer moves 0.1 per frame, and the twelfth step
    // is the target itself. The release then happens on the same spot.
    for (int i = 1; i <= kFrames; ++i)
        steps_.push_back({pointFor(from + (value - from) * static_cast<float>(i) / kFrames, false), false, false});
    steps_.push_back({pointFor(value, false), false, true});
    return "(dragging the slider to " + NumberText(value) + ")";
}

// Plays one step per call, so a stroke lasts as many frames as it has steps.
void MiniGameView::BeforeFrame() {
    if (steps_.empty()) return;
    // Copied because pop_front destroys the element.
    const PointerStep step = steps_.front();
    steps_.pop_front();
    auto& input = world_.input();
    // The move is queued ahead of the press or release, so that the button changes at the step's
    // own position.
    input.QueuePointerMove(step.position);
    if (step.down) input.QueuePointerDown();
    if (step.up) input.QueuePointerUp();
}

// Measures coverage straight from the texture's pixels; empty when no scratch-off is on.
std::vector<std::string> MiniGameView::Grid() const {
    std::vector<std::string> rows;
    const EraseUI* erase = Scratch();
    if (!erase) return rows;
    const auto& texture = *erase->scratchableTexture;
    const auto& pixels = texture.RawPixels();
    const int w = texture.width();
    const int h = texture.height();
    for (int row = 1; row <= kGridRows; ++row) {
        std::string line = std::to_string(row) + " ";
        // Row 1 takes the highest y values, matching ScratchCell. Each bound is computed with the
        // same integer division as its neighbour's, so cells meet without gaps or overlap: a width
        // of 100 splits at 0, 12, 25, 37 and so on.
        const int y0 = h * (kGridRows - row) / kGridRows;
        const int y1 = h * (kGridRows - row + 1) / kGridRows;
        for (int column = 1; column <= kGridColumns; ++column) {
            const int x0 = w * (column - 1) / kGridColumns;
            const int x1 = w * column / kGridColumns;
            long covered = 0;
            long all = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    ++all;
                    covered +=
                        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]
                            .a >= EraseUI::kCoveredAlpha;
                }
            // Rounded down, so 57% covered shows 5 and anything under a tenth shows 0. A full cell
            // would give 10 and is capped at 9 to stay one character wide; a cell without pixels
            // shows 0.
            const long tenths = all > 0 ? std::min<long>(9, covered * 10 / all) : 0;
            line += ' ';
            line += static_cast<char>('0' + tenths);
        }
        rows.push_back(line);
    }
    return rows;
}

// Changes the remembered state as it goes, so a second call with nothing new in between returns no
// lines.
std::vector<std::string> MiniGameView::Report() {
    std::vector<std::string> out;
    const MiniGameKind now = Current();
    // Forgetting the last printed state on a change of game makes the new one show its targets,
    // grid or value in full.
    if (now != shown_) {
        shown_ = now;
        // A number half typed for the game that has gone is not the next screen's.
        typed_.clear();
        lastTargets_.clear();
        lastScore_.clear();
        lastGrid_.clear();
        lastSlider_.clear();
        switch (now) {
            case MiniGameKind::Tap: out.emplace_back("[tap game: type a target's number and Enter to tap it]"); break;
            case MiniGameKind::Scratch:
                out.emplace_back("[scratch-off: type a row and a column (e.g. 23) and Enter to rub that part]");
                break;
            case MiniGameKind::Slider: out.emplace_back("[slider: type a value and Enter to drag it there]"); break;
            case MiniGameKind::None: break;
        }
    }
    switch (now) {
        case MiniGameKind::Tap: {
            const QTEUI* qte = Tap();
            // Only the targets that have just come up: the rest were told when they did, and a
            // whole list every time one comes or goes would bury them.
            std::vector<std::string> targets;
            std::string arrived;
            for (const auto& target : qte->buttonList) {
                const engine::GameObject* object = target->Button.get();
                if (!object || !object->activeInHierarchy()) continue;
                const auto* label = object->GetComponentInChildren<engine::Text>(true);
                // Drops the six letters of "Target", leaving "3" from "Target3". The minimum keeps
                // substr from throwing on a shorter name.
                const std::string number = object->name().substr(std::min<std::size_t>(6, object->name().size()));
                std::string entry = number + ") " + (label ? label->text : "");
                if (std::find(lastTargets_.begin(), lastTargets_.end(), entry) == lastTargets_.end())
                    arrived += (arrived.empty() ? "" : "   ") + entry;
                targets.push_back(std::move(entry));
            }
            if (!arrived.empty()) out.push_back("Targets: " + arrived);
            // Replaced, not added to, so a target that goes away and later returns is announced
            // again.
            lastTargets_ = std::move(targets);
            const std::string score = "Score: " + NumberText(qte->score) + "%";
            if (score != lastScore_) {
                // The first score after the game appears is remembered without being printed.
                if (!lastScore_.empty()) out.push_back(score);
                lastScore_ = score;
            }
            break;
        }
        case MiniGameKind::Scratch: {
            auto grid = Grid();
            // The old grid is kept while a stroke runs, so the first comparison after it covers
            // the whole stroke and prints one new grid.
            if (grid != lastGrid_ && steps_.empty()) {
                lastGrid_ = grid;
                // The two leading spaces match the row number and space that open each grid line,
                // which puts the column numbers above their digits.
                out.push_back("  " + [] {
                    std::string head;
                    for (int c = 1; c <= kGridColumns; ++c) head += " " + std::to_string(c);
                    return head;
                }());
                for (auto& line : grid) out.push_back(line);
            }
            break;
        }
        case MiniGameKind::Slider: {
            const auto* controller = Slider();
            const auto& slider = *controller->slider;
            // Only once it has come to rest, not on every frame of a drag or a glide.
            if (steps_.empty() && !controller->gliding()) {
                const std::string text = "Slider: " + TwoDecimals(slider.value()) + " (" +
                                         NumberText(slider.minValue()) + " to " + NumberText(slider.maxValue()) + ")";
                if (text != lastSlider_) {
                    lastSlider_ = text;
                    out.push_back(text);
                }
            }
            break;
        }
        case MiniGameKind::None: break;
    }
    return out;
}

}  // namespace veyra::frontend
