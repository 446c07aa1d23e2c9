/*
 * Places a result pop-up and counts down its life. Init picks the sprite and the animation by
 * status, moves the object to the given screen point and arms the countdown; until then Update
 * does nothing. Update then subtracts frame time and destroys the object once the countdown has
 * run out.
 */
#include "minigames/QTEScoreComponent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUtility.h"

namespace veyra {

const char* QTEStatusName(QTEStatus status) {
    switch (status) {
        case QTEStatus::Miss: return "Miss";
        case QTEStatus::Perfect: return "Perfect";
        case QTEStatus::Good: return "Good";
    }
    return "Miss";
}

void QTEScoreComponent::Init(QTEStatus status, engine::Vec3 position, float scale) {
    status_ = status;
    gameObject().transform().localScale = {scale, scale, scale};
    std::shared_ptr<engine::Sprite> sprite;
    switch (status) {
        case QTEStatus::Miss: sprite = spriteMiss; break;
        case QTEStatus::Perfect: sprite = spritePerfect; break;
        case QTEStatus::Good: sprite = spriteGood; break;
    }
    // The animation is found by name, so the animator must know Miss, Perfect and Good as
    // QTEStatusName spells them.
    if (auto* anim = animator.get()) anim->Play(QTEStatusName(status));
    if (auto* icon = imageIcon.get()) {
        icon->sprite = sprite;
        icon->SetNativeSize();
    }
    // Anchored at the parent's pivot, the anchored position is the local point under the pivot.
    if (const engine::GameObject* parent = gameObject().parent()) {
        if (const auto local = engine::ScreenPointToLocalPointInRectangle(*parent, {position.x, position.y})) {
            auto& rt = gameObject().rectTransform();
            rt.anchorMin = parent->rectTransform().pivot;
            rt.anchorMax = parent->rectTransform().pivot;
            rt.anchoredPosition = *local;
        }
    }
    _show = true;
    _duration = kLifetime;
}

void QTEScoreComponent::Update() {
    if (!_show) return;
    // The test comes before the subtraction: with frames of 0.5 s, four updates take 2 down to 0
    // and the fifth destroys the object.
    if (_duration <= 0) {
        world().Destroy(gameObject());
        _show = false;
    } else {
        _duration -= static_cast<float>(world().time().deltaTime());
    }
}

}  // namespace veyra
