#pragma once
// Plays the screen transition: joins UITransition::OnTransition when created and leaves it when
// destroyed; each raise plays the animator state "Enter".

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Event.h"

namespace engine {
class Animator;
}

namespace veyra {

class TransitionController : public engine::Component {
public:
    static constexpr const char* kEnterState = "Enter";

    // Set by the designer; the animator on the same object when empty.
    engine::Ref<engine::Animator> _animator;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Play();

    engine::ListenerHandle joined_;
};

}  // namespace veyra
