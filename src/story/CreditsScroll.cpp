/*
 * Moves its object upwards every frame and puts it back at the position saved in Awake whenever it
 * is enabled.
 */
#include "story/CreditsScroll.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace veyra {

void CreditsScroll::Awake() {
    start_ = gameObject().rectTransform().anchoredPosition;
    haveStart_ = true;
}

void CreditsScroll::OnEnable() {
    if (haveStart_) gameObject().rectTransform().anchoredPosition = start_;
}

void CreditsScroll::Update() {
    // Scaled by frame time: at speed 100, a 0.02 s frame moves it 2 units.
    gameObject().rectTransform().anchoredPosition.y += speed * static_cast<float>(world().time().deltaTime());
}

}  // namespace veyra
