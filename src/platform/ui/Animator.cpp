/*
 * Advances one current state by name, measuring progress as a fraction of its length. Play sets
 * the name, the starting fraction and the frame number; Update skips that frame and then adds to
 * the fraction, which isPlaying compares with 1.
 */
#include "platform/ui/Animator.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

void Animator::AddState(std::string name, float lengthSeconds, bool loop) {
    states_.Add(std::move(name), lengthSeconds, loop);
}

const Animator::State* Animator::Find(std::string_view name) const { return states_.Find(name); }

bool Animator::HasState(std::string_view name) const { return Find(name) != nullptr; }

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!Find(stateName)) {
        Log::Warning("Animator on " + gameObject().Path() + ": no state named \"" + std::string(stateName) + "\"");
        return;
    }
    // The copy is made before current_ changes, so the argument may be a view of current_ itself.
    current_ = std::string(stateName);
    normalizedTime_ = std::max(0.0f, normalizedTime);
    playedInFrame_ = world().time().frameCount();
}

bool Animator::isPlaying() const {
    const State* s = Find(current_);
    return s && (s->loop || normalizedTime_ < 1);
}

void Animator::Update() {
    const State* s = Find(current_);
    if (!s || playedInFrame_ == world().time().frameCount()) return;
    if (!s->loop && normalizedTime_ >= 1) return;
    if (s->length <= 0) {
        // Avoids dividing by zero; a looping state of zero length stays at 1 yet still reports
        // playing.
        normalizedTime_ = std::max(normalizedTime_, 1.0f);
        return;
    }
    const double dt = useUnscaledTime ? world().time().unscaledDeltaTime() : world().time().deltaTime();
    // With dt 0.02, speed 2 and length 0.5 this adds 0.08; an overshoot past 1 is kept.
    normalizedTime_ += static_cast<float>(dt * speed / s->length);
}

}  // namespace engine
