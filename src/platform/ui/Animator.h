#pragma once
// A state machine of named states with lengths, standing in for an animation controller whose
// drawing the front end does. Content declares the states and their lengths; code plays them by
// name. The normalised time of the current state is 0 at its start and 1 at its end; it keeps
// growing past 1 (a looping state counts its loops in the whole part), and a state that does not
// loop simply holds its end.
//
// Time: Play resets the clock; it starts counting in the first Update of a later frame, so the
// frame Play is called in never counts, whichever component runs first. Each Update adds the frame's
// game time (or unscaled time with useUnscaledTime) × speed. An inactive or disabled animator
// stands still.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/NamedClips.h"

namespace engine {

class Animator : public Component {
public:
    using State = NamedClip;

    float speed = 1;
    bool useUnscaledTime = false;

    // Declares or redeclares a state.
    void AddState(std::string name, float lengthSeconds, bool loop = false);
    [[nodiscard]] bool HasState(std::string_view name) const;
    [[nodiscard]] const std::vector<State>& states() const { return states_.all(); }

    // Starts the state from normalisedTime. An unknown name logs a warning and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0);

    // Empty before anything was played.
    [[nodiscard]] const std::string& currentStateName() const { return current_; }
    [[nodiscard]] bool IsInState(std::string_view name) const { return !current_.empty() && current_ == name; }
    [[nodiscard]] float normalizedTime() const { return normalizedTime_; }
    // A state is current and (loops or) has not reached its end.
    [[nodiscard]] bool isPlaying() const;

protected:
    void Update() override;

private:
    [[nodiscard]] const State* Find(std::string_view name) const;

    NamedClips states_;
    std::string current_;
    float normalizedTime_ = 0;
    std::uint64_t playedInFrame_ = 0;
};

}  // namespace engine
