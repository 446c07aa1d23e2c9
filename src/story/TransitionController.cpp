/*
 * Ties one animator to the shared transition signal for the component's lifetime; the handle kept
 * from joining lets destruction take out this listener alone.
 */
#include "story/TransitionController.h"

#include "platform/ui/Animator.h"
#include "story/UITransition.h"

namespace veyra {

void TransitionController::Awake() {
    if (!_animator) _animator = GetComponent<engine::Animator>();
    joined_ = UITransition::OnTransition.AddListener([this] { Play(); });
}

void TransitionController::OnDestroy() {
    UITransition::OnTransition.RemoveListener(joined_);
    joined_ = {};
}

void TransitionController::Play() {
    if (engine::Animator* animator = _animator.get()) animator->Play(kEnterState);
}

}  // namespace veyra
