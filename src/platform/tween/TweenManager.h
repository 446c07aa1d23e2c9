#pragma once
// Owns and steps every tween of a world. World::Tick calls Step once a frame, in phase 5: after the
// components' Update and the coroutines resumed for that frame, before LateUpdate, so LateUpdate
// and the presenter see this frame's tweened values.
//
// When things happen:
//   - A tween steps in the first Step that begins after it was made: one made in Update or in a
//     coroutine moves in the same frame; one made inside a tween callback first moves next frame.
//   - Its start value is read (through the getter) on its first step after any delay.
//   - Each step advances it by the frame's game time (deltaTime) or, with SetUpdate(true), by the
//     unscaled frame time; a tween whose duration has passed (or is zero or negative) sets the end
//     value, then runs OnUpdate, then OnComplete, and is gone.
//   - Kill never runs completion callbacks unless asked to; a killed or completed tween is no
//     longer live by the time any of its callbacks run, so a callback may kill or start tweens
//     freely, its own and its own id's included.
//
// Tweens live in one contiguous array of small records that is reused as tweens end; the callbacks
// sit beside it in blocks that never move, so a callback that starts tweens cannot pull the
// storage from under a callback that is running.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenId.h"

namespace engine {

// An Object only so that handles can tell when the manager is gone (Ref<TweenManager>).
class TweenManager final : public Object {
public:
    using Getter = std::function<float()>;
    using Setter = std::function<void(float)>;

    explicit TweenManager(const Time& time);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Tweens the value behind getter/setter from what the getter reads on the first step to
    // `endValue` over `duration` seconds. Without a getter or setter, or with a duration that is
    // not a finite number, it logs an error and returns an empty handle.
    Tween To(Getter getter, Setter setter, float endValue, double duration);

    // Kills every live tween with this id and returns how many. Without `complete`, no callback of
    // theirs runs; with it each is set to its end value and runs OnUpdate then OnComplete (in the
    // order they were made).
    int Kill(const TweenId& id, bool complete = false);
    [[nodiscard]] bool IsTweening(const TweenId& id) const;
    // Kills every live tween; no callbacks run. Returns how many.
    int KillAll();

    [[nodiscard]] std::size_t liveCount() const { return liveCount_; }

    // Frame phase 5.
    void Step();

private:
    friend class Tween;

    enum Flag : std::uint8_t {
        kLive = 1 << 0,
        kStarted = 1 << 1,
        kUnscaled = 1 << 2,
        kHasUpdate = 1 << 3,
        kLinked = 1 << 4,
    };

    // What the step reads every frame, kept small and contiguous.
    struct Slot {
        double elapsed = 0;  // seconds since the tween was made, delay included
        double delay = 0;
        double duration = 0;
        float from = 0;
        float to = 0;
        std::uint32_t generation = 0;  // bumped when the tween ends, so old handles go stale
        Ease ease = kDefaultEase;
        std::uint8_t flags = 0;
    };

    struct Callbacks {
        Getter getter;
        Setter setter;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
        TweenId id;
        Ref<const Object> link;
    };

    static constexpr std::uint32_t kBlockShift = 8;
    static constexpr std::uint32_t kBlockSize = 1u << kBlockShift;
    using Block = std::array<Callbacks, kBlockSize>;

    [[nodiscard]] Callbacks& CallbacksAt(std::uint32_t index) {
        return (*blocks_[index >> kBlockShift])[index & (kBlockSize - 1)];
    }
    [[nodiscard]] const Callbacks& CallbacksAt(std::uint32_t index) const {
        return (*blocks_[index >> kBlockShift])[index & (kBlockSize - 1)];
    }
    // The slot named by a handle, when that tween is still live.
    [[nodiscard]] Slot* LiveSlot(std::uint32_t index, std::uint32_t generation);
    [[nodiscard]] bool IsLive(std::uint32_t index, std::uint32_t generation) const {
        return index < slots_.size() && slots_[index].generation == generation && (slots_[index].flags & kLive) != 0;
    }
    [[nodiscard]] bool LinkGone(std::uint32_t index) const;

    std::uint32_t Allocate();
    // Ends a tween's life without touching its callbacks: one of them may be running right now.
    void Retire(std::uint32_t index);
    // The completion of a kill(complete) of a retired tween: end value, OnUpdate, OnComplete.
    void Finish(std::uint32_t index);
    void RunUpdateCallback(std::uint32_t index, std::uint32_t generation);
    void RunCompleteCallback(std::uint32_t index);
    // Drops retired tweens from the step order and frees their storage for reuse.
    void Compact();

    const Time& time_;
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<std::uint32_t> order_;  // live tweens (and not yet compacted retired ones), by start
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> scratch_;
    std::size_t liveCount_ = 0;
    std::size_t retired_ = 0;  // retired tweens still in order_
    bool stepping_ = false;
    bool tearingDown_ = false;
};

}  // namespace engine
