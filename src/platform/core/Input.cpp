/*
 * Queues input events and folds them, in the order they came, into the state that components read.
 * BeginFrame resets what lasts one frame (down_, up_, the pointer edges, the scroll), carries held
 * keys and the pointer's position over, and then replays the whole queue on top.
 */
#include "platform/core/Input.h"

#include <cmath>

namespace engine {

void Input::QueueKeyDown(KeyCode key) { queue_.push_back({EventKind::KeyDown, key, {}}); }
void Input::QueueKeyUp(KeyCode key) { queue_.push_back({EventKind::KeyUp, key, {}}); }
void Input::QueueKeyPress(KeyCode key) {
    QueueKeyDown(key);
    QueueKeyUp(key);
}
void Input::QueuePointerMove(Vec2 position) { queue_.push_back({EventKind::PointerMove, KeyCode::None, position}); }
void Input::QueuePointerDown() { queue_.push_back({EventKind::PointerDown, KeyCode::None, {}}); }
void Input::QueuePointerUp() { queue_.push_back({EventKind::PointerUp, KeyCode::None, {}}); }
void Input::QueueTouches(std::vector<Touch> touches) {
    // A later report before the frame replaces an earlier one; the flag lets an empty list count
    // as a report too.
    queuedTouches_ = std::move(touches);
    touchesQueued_ = true;
}

void Input::QueueScroll(float notches) {
    // A single NaN or infinity would spoil the whole sum.
    if (std::isfinite(notches)) queuedScroll_ += notches;
}

void Input::BeginFrame() {
    scroll_ = queuedScroll_;
    queuedScroll_ = 0;
    down_.clear();
    up_.clear();
    pointerDown_ = false;
    pointerUp_ = false;
    for (const Event& e : queue_) {
        switch (e.kind) {
            case EventKind::KeyDown:
                // A repeated KeyDown for a held key is no new press. Down, Up, Down before one
                // frame ends with the key held and both edges set.
                if (held_.insert(e.key).second) down_.insert(e.key);
                break;
            case EventKind::KeyUp:
                if (held_.erase(e.key) > 0 || down_.contains(e.key)) up_.insert(e.key);
                break;
            case EventKind::PointerMove: pointerPosition_ = e.position; break;
            case EventKind::PointerDown:
                if (!pointerHeld_) pointerDown_ = true;
                pointerHeld_ = true;
                break;
            case EventKind::PointerUp:
                // A release without a press is ignored.
                if (pointerHeld_ || pointerDown_) pointerUp_ = true;
                pointerHeld_ = false;
                break;
        }
    }
    queue_.clear();
    if (touchesQueued_) {
        touches_ = std::move(queuedTouches_);
        queuedTouches_.clear();
        touchesQueued_ = false;
    } else {
        // Without news from the front end, ended touches go away and the rest stand still.
        std::erase_if(touches_,
                      [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
        for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
    }
}

}  // namespace engine
