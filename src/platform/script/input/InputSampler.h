#pragma once
// One named input of the visual-novel engine ("Continue", "Page", "CustomCancel" …): a set of keys,
// optionally the primary pointer and the phone's back key, folded into one value per frame.
//
// The input service samples every sampler once a frame, in the Update phase of its own component,
// and raises the notifications there, at once:
//   onStart            the sampler became active this frame
//   onValueChanged     the active flag changed (true on start, false on end)
//   onAxisChanged      the signed value changed: +1 for a key of `keys`, the pointer or the back
//                      key, −1 for a key of `negativeKeys`, 0 when released (paging reads this)
//   onEnd              end of input: it was active and the player let go this frame
// A sampler that is switched off (by itself or by the service's processing flag) goes inactive at
// once and says onValueChanged(false) / onAxisChanged(0), but not onEnd: the player did not let go,
// the game stopped listening.

#include <string>
#include <vector>

#include "platform/core/KeyCode.h"
#include "platform/ui/Event.h"

namespace engine {

struct InputBinding {
    std::vector<KeyCode> keys;
    std::vector<KeyCode> negativeKeys;
    bool pointer = false;  // the primary pointer, when the press does not land on UI
    bool back = false;     // the phone's back key
};

class InputSampler {
public:
    InputSampler(std::string name, InputBinding binding) : name_(std::move(name)), binding_(std::move(binding)) {}
    InputSampler(const InputSampler&) = delete;
    InputSampler& operator=(const InputSampler&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const InputBinding& binding() const { return binding_; }

    [[nodiscard]] bool IsActive() const { return value_ != 0; }
    [[nodiscard]] float Value() const { return value_; }
    [[nodiscard]] bool StartedThisFrame() const { return started_; }
    [[nodiscard]] bool EndedThisFrame() const { return ended_; }

    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    Event<> onStart;
    Event<bool> onValueChanged;
    Event<float> onAxisChanged;
    Event<> onEnd;

private:
    friend class InputManager;
    // `released` says the change to 0 came from the player letting go.
    void Apply(float value, bool released);
    void BeginFrame() { started_ = ended_ = false; }

    std::string name_;
    InputBinding binding_;
    float value_ = 0;
    bool started_ = false;
    bool ended_ = false;
    bool enabled_ = true;
    bool pointerBlocked_ = false;  // the current press began over UI: ignored until released
};

}  // namespace engine
