/*
 * Records the name of the container's first child at each back press, without asking BackKey, so
 * it notes the press whichever panel is in front.
 */
#include "input/ModalUIAndroidEvent.h"

#include "platform/core/GameObject.h"
#include "saves/VellAndroidHelper.h"

namespace veyra {

void ModalUIAndroidEvent::Start() {
    joined_ = VellAndroidHelper::OnBackPressed.AddListener([this] { OnBack(); });
}

void ModalUIAndroidEvent::OnDestroy() {
    VellAndroidHelper::OnBackPressed.RemoveListener(joined_);
    joined_ = {};
}

void ModalUIAndroidEvent::OnBack() {
    const engine::GameObject& self = gameObject();
    lastFirstChild_ = self.childCount() > 0 ? self.GetChild(0).name() : std::string();
}

}  // namespace veyra
