#pragma once
// The input of one frame. Front ends and the test driver queue events between frames; the world
// applies them at the start of the next frame, so every component sees the same state all frame.
// A key pressed and released between two frames reads as down and up in that one frame.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/core/KeyCode.h"
#include "platform/core/Math.h"

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- reading, during a frame --------------------------------------------------------------
    [[nodiscard]] bool GetKey(KeyCode key) const { return held_.contains(key); }
    [[nodiscard]] bool GetKeyDown(KeyCode key) const { return down_.contains(key); }
    [[nodiscard]] bool GetKeyUp(KeyCode key) const { return up_.contains(key); }
    [[nodiscard]] bool anyKeyDown() const { return !down_.empty() || pointerDown_; }
    [[nodiscard]] bool anyKey() const { return !held_.empty() || pointerHeld_; }

    // Primary pointer (mouse button 0 or the first touch). Position in screen pixels, origin at
    // the lower-left corner.
    [[nodiscard]] Vec2 pointerPosition() const { return pointerPosition_; }
    [[nodiscard]] bool GetPointerDown() const { return pointerDown_; }
    [[nodiscard]] bool GetPointerUp() const { return pointerUp_; }
    [[nodiscard]] bool GetPointer() const { return pointerHeld_; }
    // The mouse wheel's turn this frame, in notches; positive turns away from the player (up).
    [[nodiscard]] float scrollDelta() const { return scroll_; }
    [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
    [[nodiscard]] std::size_t touchCount() const { return touches_.size(); }

    // --- feeding, between frames -------------------------------------------------------------
    void QueueKeyDown(KeyCode key);
    void QueueKeyUp(KeyCode key);
    void QueueKeyPress(KeyCode key);  // down and up within the next frame
    void QueuePointerMove(Vec2 position);
    void QueuePointerDown();
    void QueuePointerUp();
    // A turn of the mouse wheel (notches, positive up); turns before one frame add up.
    void QueueScroll(float notches);
    // Touches reported by the front end for the next frame (already in their phases).
    void QueueTouches(std::vector<Touch> touches);

    // Called by World::Tick at the start of a frame.
    void BeginFrame();

private:
    enum class EventKind : std::uint8_t { KeyDown, KeyUp, PointerMove, PointerDown, PointerUp };
    struct Event {
        EventKind kind;
        KeyCode key = KeyCode::None;
        Vec2 position;
    };

    std::vector<Event> queue_;
    std::unordered_set<KeyCode> held_;
    std::unordered_set<KeyCode> down_;
    std::unordered_set<KeyCode> up_;
    Vec2 pointerPosition_;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    bool pointerHeld_ = false;
    std::vector<Touch> touches_;
    std::vector<Touch> queuedTouches_;
    bool touchesQueued_ = false;
    float scroll_ = 0;
    float queuedScroll_ = 0;
};

}  // namespace engine
