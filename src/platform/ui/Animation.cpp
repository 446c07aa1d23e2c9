/*
 * Keeps the clock of one named clip at a time. Play looks the clip up, stores its name and zeroes
 * the clock; Update then adds frame time until a non-looping clip reaches its length. Between
 * frames just the name is held, so Update finds the clip afresh.
 */
#include "platform/ui/Animation.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

void Animation::AddClip(std::string name, float lengthSeconds, bool loop) {
    clips_.Add(std::move(name), lengthSeconds, loop);
}

const Animation::Clip* Animation::Find(std::string_view name) const { return clips_.Find(name); }

bool Animation::HasClip(std::string_view name) const { return Find(name) != nullptr; }

bool Animation::Play() {
    if (!clip.empty()) return Play(clip);
    if (clips_.empty()) {
        Log::Warning("Animation on " + gameObject().Path() + ": no clips to play");
        return false;
    }
    return Play(clips_.front().name);
}

bool Animation::Play(std::string_view clipName) {
    const Clip* c = Find(clipName);
    if (!c) {
        Log::Warning("Animation on " + gameObject().Path() + ": no clip named \"" + std::string(clipName) + "\"");
        return false;
    }
    current_ = c->name;
    time_ = 0;
    // A non-looping clip of zero length counts as finished at once, though Play still returns
    // true.
    playing_ = c->loop || c->length > 0;
    playedInFrame_ = world().time().frameCount();
    return true;
}

void Animation::Stop() { playing_ = false; }

void Animation::Start() {
    started_ = true;
    if (playAutomatically) Play();
}

void Animation::OnEnable() {
    // Does nothing before Start has run, which leaves the first automatic play to Start.
    if (started_ && playAutomatically) Play();
}

void Animation::Update() {
    if (!playing_ || playedInFrame_ == world().time().frameCount()) return;
    const Clip* c = Find(current_);
    if (!c) {
        playing_ = false;
        return;
    }
    time_ += useUnscaledTime ? world().time().unscaledDeltaTime() : world().time().deltaTime();
    // The tolerance absorbs rounding: ten steps of 0.1 sum to 0.9999999999999999, yet end a
    // one-second clip on the tenth.
    if (!c->loop && time_ >= c->length - 1e-9) {
        time_ = c->length;
        playing_ = false;
    }
}

}  // namespace engine
