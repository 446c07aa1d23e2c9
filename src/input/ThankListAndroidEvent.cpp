#include "input/ThankListAndroidEvent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/script/ui/ManagedPanel.h"
#include "saves/BackKey.h"
#include "saves/VellAndroidHelper.h"

namespace veyra {

void ThankListAndroidEvent::Start() {
    joined_ = VellAndroidHelper::OnBackPressed.AddListener([this] { OnBack(); });
}

void ThankListAndroidEvent::OnDestroy() {
    VellAndroidHelper::OnBackPressed.RemoveListener(joined_);
    joined_ = {};
}

void ThankListAndroidEvent::OnBack() {
    const engine::GameObject* parent = gameObject().parent();
    if (!parent) return;
    engine::Log::Debug("ThankListAndroidEvent: back pressed, panel under " + parent->name());
    if (!BackKey::IsForMe(gameObject())) return;
    engine::Log::Debug("ThankListAndroidEvent: closing the thanks list");
    // The managed panel on the object: the ThanksList (title/, which sits above input/) where the
    // scene has one, any managed panel otherwise.
    if (auto* panel = GetComponent<engine::ManagedPanel>()) panel->Hide();
}

}  // namespace veyra
