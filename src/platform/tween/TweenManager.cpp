#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace engine {

namespace {

// Frame times are sums of doubles such as 1/60, which land a hair under round durations; without
// this slack a 1-second tween at 60 fps would finish one frame late.
constexpr double kTimeSlack = 1e-6;

}  // namespace

TweenManager::TweenManager(const Time& time) : time_(time) {}

TweenManager::~TweenManager() {
    tearingDown_ = true;
    // Callbacks go while the arrays still stand: a captured object's destructor may reach back
    // through a handle, and must find a manager that answers "no tween" rather than freed memory.
    blocks_.clear();
}

Tween TweenManager::To(Getter getter, Setter setter, float endValue, double duration) {
    if (tearingDown_) return {};
    if (!getter || !setter) {
        Log::Error("TweenManager::To: a tween needs both a getter and a setter; none was started");
        return {};
    }
    if (!std::isfinite(duration)) {
        Log::Error("TweenManager::To: the duration is not a finite number of seconds; no tween was started");
        return {};
    }
    const std::uint32_t index = Allocate();
    Slot& slot = slots_[index];
    slot.to = endValue;
    slot.duration = duration;
    slot.flags = kLive;
    Callbacks& callbacks = CallbacksAt(index);
    callbacks.getter = std::move(getter);
    callbacks.setter = std::move(setter);
    order_.push_back(index);
    ++liveCount_;
    return Tween(*this, index, slot.generation);
}

std::uint32_t TweenManager::Allocate() {
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        if ((index & (kBlockSize - 1)) == 0) blocks_.push_back(std::make_unique<Block>());
    }
    Slot& slot = slots_[index];
    const std::uint32_t generation = slot.generation;
    slot = Slot{};
    slot.generation = generation;
    return index;
}

TweenManager::Slot* TweenManager::LiveSlot(std::uint32_t index, std::uint32_t generation) {
    return IsLive(index, generation) ? &slots_[index] : nullptr;
}

bool TweenManager::LinkGone(std::uint32_t index) const { return CallbacksAt(index).link.IsDangling(); }

void TweenManager::Retire(std::uint32_t index) {
    Slot& slot = slots_[index];
    slot.flags = 0;
    ++slot.generation;
    --liveCount_;
    ++retired_;
}

int TweenManager::Kill(const TweenId& id, bool complete) {
    if (tearingDown_) return 0;
    if (id.empty()) {
        Log::Warning("TweenManager::Kill: the empty id names no tween; nothing was killed");
        return 0;
    }
    std::vector<std::uint32_t> finishing;
    int killed = 0;
    for (const std::uint32_t index : order_) {
        if ((slots_[index].flags & kLive) == 0 || !(CallbacksAt(index).id == id)) continue;
        Retire(index);
        ++killed;
        if (complete) finishing.push_back(index);
    }
    // All are retired before any completion runs, so a completion that starts a tween with the same
    // id starts a fresh one that this kill leaves alone.
    for (const std::uint32_t index : finishing) Finish(index);
    return killed;
}

bool TweenManager::IsTweening(const TweenId& id) const {
    if (tearingDown_ || id.empty()) return false;
    return std::any_of(order_.begin(), order_.end(), [&](std::uint32_t index) {
        return (slots_[index].flags & kLive) != 0 && CallbacksAt(index).id == id;
    });
}

int TweenManager::KillAll() {
    if (tearingDown_) return 0;
    int killed = 0;
    for (const std::uint32_t index : order_) {
        if ((slots_[index].flags & kLive) == 0) continue;
        Retire(index);
        ++killed;
    }
    return killed;
}

void TweenManager::Finish(std::uint32_t index) {
    if (LinkGone(index)) return;
    Callbacks& callbacks = CallbacksAt(index);
    callbacks.setter(slots_[index].to);
    if (callbacks.onUpdate) {
        const std::function<void()> onUpdate = std::exchange(callbacks.onUpdate, nullptr);
        onUpdate();
    }
    RunCompleteCallback(index);
}

void TweenManager::RunUpdateCallback(std::uint32_t index, std::uint32_t generation) {
    // Called from outside its slot, so the callback may replace or clear itself (OnUpdate) safely.
    std::function<void()> onUpdate = std::exchange(CallbacksAt(index).onUpdate, nullptr);
    onUpdate();
    if (!IsLive(index, generation) || (slots_[index].flags & kHasUpdate) == 0) return;
    Callbacks& callbacks = CallbacksAt(index);
    if (!callbacks.onUpdate) callbacks.onUpdate = std::move(onUpdate);
}

void TweenManager::RunCompleteCallback(std::uint32_t index) {
    const std::function<void()> onComplete = std::exchange(CallbacksAt(index).onComplete, nullptr);
    if (onComplete) onComplete();
}

void TweenManager::Step() {
    if (tearingDown_) return;
    if (stepping_) {
        Log::Error("TweenManager::Step: called from inside a tween callback; ignored");
        return;
    }
    struct SteppingGuard {
        bool& flag;
        ~SteppingGuard() { flag = false; }
    } guard{stepping_};
    stepping_ = true;

    const double scaled = std::max(0.0, time_.deltaTime());
    const double unscaled = std::max(0.0, time_.unscaledDeltaTime());
    // Tweens started by the callbacks below are appended past `count` and first step next frame.
    const std::size_t count = order_.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t index = order_[k];
        Slot* slot = &slots_[index];
        if ((slot->flags & kLive) == 0) continue;
        const double dt = (slot->flags & kUnscaled) != 0 ? unscaled : scaled;
        slot->elapsed += dt;
        const std::uint32_t generation = slot->generation;

        if ((slot->flags & kStarted) == 0) {
            if (slot->elapsed + kTimeSlack < slot->delay) continue;
            if ((slot->flags & kLinked) != 0 && LinkGone(index)) {
                Retire(index);
                continue;
            }
            const float from = CallbacksAt(index).getter();
            slot = LiveSlot(index, generation);  // the getter is game code: it may kill or start tweens
            if (slot == nullptr) continue;
            slot->from = from;
            slot->flags |= kStarted;
        } else if (dt <= 0) {
            continue;  // its clock stands still: nothing to write
        }

        const double local = slot->elapsed - slot->delay;
        const bool done = local + kTimeSlack >= slot->duration;
        const float value =
            done ? slot->to
                 : Lerp(slot->from, slot->to, Evaluate(slot->ease, static_cast<float>(local / slot->duration)));
        if ((slot->flags & kLinked) != 0 && LinkGone(index)) {
            Retire(index);
            continue;
        }
        CallbacksAt(index).setter(value);
        slot = LiveSlot(index, generation);
        if (slot == nullptr) continue;
        if ((slot->flags & kHasUpdate) != 0) {
            RunUpdateCallback(index, generation);
            if (!IsLive(index, generation)) continue;
        }
        if (!done) continue;
        Retire(index);
        RunCompleteCallback(index);
    }
    Compact();
}

void TweenManager::Compact() {
    if (retired_ == 0) return;
    scratch_.clear();
    auto kept = order_.begin();
    for (const std::uint32_t index : order_) {
        if ((slots_[index].flags & kLive) != 0)
            *kept++ = index;
        else
            scratch_.push_back(index);
    }
    order_.erase(kept, order_.end());
    retired_ = 0;
    for (const std::uint32_t index : scratch_) {
        // The slot is out of the step order and not yet free, so a destructor among the captures
        // that starts or kills tweens cannot reach it while it is being cleared.
        Callbacks& callbacks = CallbacksAt(index);
        callbacks.getter = nullptr;
        callbacks.setter = nullptr;
        callbacks.onUpdate = nullptr;
        callbacks.onComplete = nullptr;
        if (!callbacks.id.empty()) callbacks.id = TweenId{};
        callbacks.link.Reset();
        free_.push_back(index);
    }
}

}  // namespace engine
