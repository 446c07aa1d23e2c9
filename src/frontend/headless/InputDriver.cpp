/*
 * Plays parsed steps in order against the running world and turns the first one that cannot be
 * done into a message with the script's label and line. Execute queues input or calls a widget
 * directly, then advances through Frame, the one place that calls options_.stepFrame. The log sink
 * fills lines_ in the meantime, and Until and Expect search it. When the run ends in the middle of
 * a step, only Until reports a failure; the other steps return success and Run stops before the
 * next one.
 */
#include "frontend/headless/InputDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/Text.h"
#include "platform/core/World.h"
#include "platform/media/MediaBackEnds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Png.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Texture2D.h"
#include "platform/ui/Toggle.h"

namespace veyra::frontend {

namespace {

// %g keeps six significant digits and drops trailing zeros, so 10.0 is printed as "10" and 0.25 as
// "0.25".
std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

bool IsVertical(engine::SliderDirection d) {
    return d == engine::SliderDirection::BottomToTop || d == engine::SliderDirection::TopToBottom;
}

// In these two directions the minimum lies at the end with the larger x or y, so Drag has to
// mirror the position along the track.
bool IsReversed(engine::SliderDirection d) {
    return d == engine::SliderDirection::RightToLeft || d == engine::SliderDirection::TopToBottom;
}

}  // namespace

// The sink captures `this`, so the driver must stay where it was built. sink_ is the last member,
// which means lines_ already exists when the first line can arrive.
InputDriver::InputDriver(engine::World& world, GameControls& game, InputDriverOptions options)
    : world_(world),
      game_(game),
      options_(std::move(options)),
      sink_(engine::Log::AddSink([this](const engine::LogLine& line) { lines_.push_back(line.message); })) {}

// The sink goes in the destructor's body, before the members are destroyed, so no line can be
// pushed into a dead lines_.
InputDriver::~InputDriver() { engine::Log::RemoveSink(sink_); }

InputDriverResult InputDriver::Run(const std::vector<InputStep>& steps) {
    for (const InputStep& step : steps) {
        // An ended run is no failure: the remaining steps are skipped and the result is the same
        // as for a finished script.
        if (Ended()) break;
        if (step.kind == InputStepKind::Quit) {
            world_.application().Quit(0);
            break;
        }
        if (StepResult error = Execute(step); !error.empty())
            return {true, options_.label + ":" + std::to_string(step.line) + ": " + step.source + ": " + error};
    }
    return {};
}

bool InputDriver::Ended() const {
    return world_.application().quitRequested() || (options_.stopRequested && options_.stopRequested());
}

// True means that a frame was played, even if the game quit during it; the next call is the first
// to return false.
bool InputDriver::Frame() {
    if (Ended()) return false;
    options_.stepFrame();
    return true;
}

// Part of a frame is rounded up: 0.51 s at 1/60 is 30.6 and becomes 31 frames. Zero seconds gives
// 0, so `wait 0` plays no frame. fixedDt must be above zero.
std::int64_t InputDriver::FramesFor(double seconds) const {
    // A hair under a whole frame still counts as that frame, so "wait 0.5" at 1/60 is 30 frames.
    return static_cast<std::int64_t>(std::ceil(seconds / options_.fixedDt - 1e-6));
}

InputDriver::StepResult InputDriver::Execute(const InputStep& step) {
    auto& input = world_.input();
    switch (step.kind) {
        case InputStepKind::Wait:
            for (std::int64_t i = FramesFor(step.seconds); i > 0; --i)
                if (!Frame()) break;
            return {};
        case InputStepKind::Frames:
            for (long long i = step.count; i > 0; --i)
                if (!Frame()) break;
            return {};
        case InputStepKind::Until: return Until(step);
        case InputStepKind::Expect: return Expect(step);
        case InputStepKind::Click: return Click(step);
        case InputStepKind::Choose: return Choose(step);
        case InputStepKind::Key:
            // The press frame, then one where the key is up: the game's input samplers only see a
            // new press after a frame without it, so two keys in a row must not run together.
            input.QueueKeyPress(step.key);
            if (Frame()) Frame();
            return {};
        case InputStepKind::Pointer:
            input.QueuePointerMove({step.x, step.y});
            Frame();
            return {};
        case InputStepKind::Down:
            input.QueuePointerDown();
            Frame();
            return {};
        case InputStepKind::Up:
            input.QueuePointerUp();
            Frame();
            return {};
        case InputStepKind::Tap: return Tap(step);
        case InputStepKind::Hover: return Hover(step);
        case InputStepKind::Drag: return Drag(step);
        case InputStepKind::Back:
            if (!game_.PressBackKey()) return "there is no input service to deliver the back key to";
            // The key is down for one sampling and ends on the next, as with `key`.
            if (Frame()) Frame();
            return {};
        case InputStepKind::Quit: world_.application().Quit(0); return {};
        case InputStepKind::Resize:
            // The user dragged the window's border: the window system reports the new size.
            world_.screen().SetWindowSize(step.width, step.height);
            Frame();
            return {};
        case InputStepKind::Display:
            // The step holds only a width and a height, so the refresh rate is carried over from
            // the current resolution.
            world_.screen().SetDisplay({step.width, step.height, world_.screen().currentResolution().refreshRate});
            Frame();
            return {};
        case InputStepKind::Screenshot: return Screenshot(step);
    }
    return {};
}

InputDriver::StepResult InputDriver::Screenshot(const InputStep& step) {
    // The frame as drawn: only a front end that draws has one.
    const auto frame = engine::MediaBackEnds::CaptureFrame();
    if (!frame) return "there is no drawn frame to capture (screenshots need --window)";
    const auto png = engine::EncodeToPNG(*frame);
    if (png.empty()) return "the frame cannot be encoded as PNG";
    // A non-empty result is the reason for refusing the target. This comes after capture and
    // encoding, so a missing picture fails before the target is touched.
    if (std::string refused = PrepareOutputTarget(step.path, options_.outputPlaces); !refused.empty()) return refused;
    if (const auto written = engine::FileIO::WriteAtomic(step.path, png); !written)
        return "cannot write '" + step.path + "': " + written.message();
    return {};
}

// Lines already logged are searched first, so a match there costs no frame. After that the search
// runs once after each frame, up to the limit: 2 s at 1/60 allows 120 frames.
InputDriver::StepResult InputDriver::Until(const InputStep& step) {
    const auto seen = [&] {
        for (std::size_t i = untilCursor_; i < lines_.size(); ++i)
            if (lines_[i].find(step.text) != std::string::npos) {
                // The cursor moves past the matching line, and everything before it is passed over
                // too. After a match at index 4 the next search starts at 5, even for another
                // text. A miss leaves the cursor where it was.
                untilCursor_ = i + 1;
                return true;
            }
        return false;
    };
    if (seen()) return {};
    for (std::int64_t i = FramesFor(step.seconds); i > 0; --i) {
        if (!Frame()) return "the run ended before a log line contained " + engine::QuotedText(step.text);
        if (seen()) return {};
    }
    return "no log line contained " + engine::QuotedText(step.text) + " within " + Number(step.seconds) +
           " s of game time";
}

// Neither reads nor moves untilCursor_ and plays no frame, so an `expect` between two `until`s
// does not change what they match.
InputDriver::StepResult InputDriver::Expect(const InputStep& step) const {
    const bool found = std::any_of(lines_.begin(), lines_.end(),
                                   [&](const std::string& line) { return line.find(step.text) != std::string::npos; });
    return found ? StepResult() : "no log line so far contains " + engine::QuotedText(step.text);
}

engine::GameObject* InputDriver::Resolve(const std::string& path, std::string& error) const {
    engine::GameObject* object = world_.Find(path);
    if (!object) {
        error = "there is no object at " + path;
        return nullptr;
    }
    if (!object->activeInHierarchy()) {
        error = "the object " + object->Path() + " is inactive";
        return nullptr;
    }
    return object;
}

// Calls the widget itself and sends no pointer input, so the widget's place on screen plays no
// part. That is why the state a player would be stopped by is checked here first, each case with
// its own message.
InputDriver::StepResult InputDriver::Click(const InputStep& step) {
    std::string error;
    engine::GameObject* object = Resolve(step.path, error);
    if (!object) return error;
    auto* button = object->GetComponent<engine::Button>();
    // A button wins when the object has both; the toggle is looked up only without one.
    auto* toggle = button ? nullptr : object->GetComponent<engine::Toggle>();
    engine::Selectable* widget = button ? static_cast<engine::Selectable*>(button) : toggle;
    if (!widget) return "the object " + object->Path() + " has no button or toggle";
    if (!widget->isActiveAndEnabled()) return "the widget on " + object->Path() + " is disabled";
    if (!widget->IsInteractable()) return "the widget on " + object->Path() + " is not interactable";
    if (game_.InteractionBlocked()) return "the UI is blocked, so the player could not click " + object->Path();
    if (button)
        button->Click();
    else
        toggle->Click();
    Frame();
    return {};
}

// Choices are numbered from 1: with three visible, 3 picks index 2 and 4 fails with "only 3
// choices are visible".
InputDriver::StepResult InputDriver::Choose(const InputStep& step) {
    const auto choices = game_.VisibleChoices();
    if (choices.empty()) return "no choices are visible";
    if (static_cast<std::size_t>(step.count) > choices.size())
        return "only " + std::to_string(choices.size()) + (choices.size() == 1 ? " choice is" : " choices are") +
               " visible";
    // The parser refuses numbers below 1, so the subtraction cannot wrap around; steps built in
    // another way must keep to that.
    engine::Button* button = choices[static_cast<std::size_t>(step.count - 1)].button;
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable())
        return "choice " + std::to_string(step.count) + " is not interactable";
    if (game_.InteractionBlocked()) return "the UI is blocked, so the player could not pick a choice";
    button->Click();
    Frame();
    return {};
}

// Goes through the pointer at the centre of the object's rectangle, unlike Click. Success means
// that the input was delivered, not that the object reacted to it.
InputDriver::StepResult InputDriver::Tap(const InputStep& step) {
    std::string error;
    engine::GameObject* object = Resolve(step.path, error);
    if (!object) return error;
    const auto rect = engine::ScreenRect(*object);
    if (!rect) return "the object " + object->Path() + " is under no canvas, so it is nowhere on screen";
    auto& input = world_.input();
    input.QueuePointerMove(rect->center());
    input.QueuePointerDown();
    // The press gets a frame of its own before the release is queued. If the run has ended, no
    // release follows.
    if (!Frame()) return {};
    input.QueuePointerUp();
    Frame();
    return {};
}

InputDriver::StepResult InputDriver::Hover(const InputStep& step) {
    std::string error;
    engine::GameObject* object = Resolve(step.path, error);
    if (!object) return error;
    const auto rect = engine::ScreenRect(*object);
    if (!rect) return "the object " + object->Path() + " is under no canvas, so it is nowhere on screen";
    world_.input().QueuePointerMove(rect->center());
    Frame();
    return {};
}

// Presses at `from`, moves to `to` over the given time, releases, and then compares the slider's
// value with `to`. Values out of range are refused before any input is queued, so such a step
// leaves the slider alone.
InputDriver::StepResult InputDriver::Drag(const InputStep& step) {
    std::string error;
    engine::GameObject* object = Resolve(step.path, error);
    if (!object) return error;
    auto* slider = object->GetComponent<engine::Slider>();
    if (!slider) return "the object " + object->Path() + " has no slider";
    if (!slider->isActiveAndEnabled() || !slider->IsInteractable())
        return "the slider on " + object->Path() + " is not interactable";
    // minValue may be the larger of the two, so the range check needs them sorted.
    const float low = std::min(slider->minValue(), slider->maxValue());
    const float high = std::max(slider->minValue(), slider->maxValue());
    for (const float v : {step.from, step.to})
        if (v < low || v > high)
            return "the slider on " + object->Path() + " goes from " + Number(low) + " to " + Number(high) +
                   ", not to " + Number(v);

    // The slider maps the pointer along its track: the handle's parent, else the fill's, else itself.
    const engine::GameObject* track = object;
    if (const auto* handle = slider->handleRect.get(); handle && handle->parent())
        track = handle->parent();
    else if (const auto* fill = slider->fillRect.get(); fill && fill->parent())
        track = fill->parent();
    const auto rect = engine::ScreenRect(*track);
    // On a track without width or height, different values could not be told apart by position.
    if (!rect || rect->width <= 0 || rect->height <= 0)
        return "the slider on " + object->Path() + " is nowhere on screen";

    const bool vertical = IsVertical(slider->direction());
    const bool reversed = IsReversed(slider->direction());
    const float span = high - low;
    // Turns a slider value into a screen point on the track. For a range of 0 to 10 on a track
    // from x = 100 with width 200, the value 2.5 gives t = 0.25 and x = 150; from right to left t
    // becomes 0.75 and x = 250. A range of zero length uses t = 0, which avoids a division by
    // zero.
    const auto pointFor = [&](float value, bool inside) {
        // Normalised from minValue to maxValue, as the slider reads it (bounds may be either way round).
        float t = span > 0 ? (value - slider->minValue()) / (slider->maxValue() - slider->minValue()) : 0;
        if (reversed) t = 1 - t;
        engine::Vec2 p = rect->center();
        float& along = vertical ? p.y : p.x;
        const float start = vertical ? rect->y : rect->x;
        const float length = vertical ? rect->height : rect->width;
        along = start + t * length;
        // The far edge is outside a rectangle's hit area; a press must land on the slider.
        if (inside) along = std::clamp(along, start, start + length - 0.01f);
        return p;
    };

    auto& input = world_.input();
    // Only the press is clamped into the track. The later moves may reach the very edge, so that
    // the end value itself can be reached.
    input.QueuePointerMove(pointFor(step.from, true));
    input.QueuePointerDown();
    if (!Frame()) return {};
    // At least one frame, so a drag of 0 seconds still moves to its end.
    const std::int64_t frames = std::max<std::int64_t>(1, FramesFor(step.seconds));
    for (std::int64_t i = 1; i <= frames; ++i) {
        // Runs from 1/frames to exactly 1, so the last move lands on `to`: from 0 to 10 in four
        // frames the points are 2.5, 5, 7.5 and 10.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        input.QueuePointerMove(pointFor(step.from + (step.to - step.from) * t, false));
        if (!Frame()) return {};
    }
    input.QueuePointerUp();
    if (!Frame()) return {};
    // A whole-number slider may end up to half a unit away, so asking for 2.4 and getting 2
    // passes. Others may miss by 1% of the range, 2 for a range of 200, with a floor for tiny
    // ranges.
    const float tolerance = slider->wholeNumbers() ? 0.5f : std::max(span * 0.01f, 1e-4f);
    if (std::abs(slider->value() - step.to) > tolerance)
        return "the slider on " + object->Path() + " ended at " + Number(slider->value()) + ", not " + Number(step.to) +
               " (is something covering it?)";
    return {};
}

}  // namespace veyra::frontend
