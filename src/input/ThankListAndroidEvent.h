#pragma once
// The back key for the thanks list: sits on the thanks-list panel's object and hides that panel
// when a press is for it (BackKey::IsForMe). Joins VellAndroidHelper::OnBackPressed when it starts
// and leaves it when destroyed. The panel is the managed panel on the same object: the ThanksList in
// the game's thanks-list scene (found by its base class, since title/ sits above input/).

#include "input/IAndroidEvent.h"
#include "platform/core/Component.h"
#include "platform/ui/Event.h"

namespace veyra {

class ThankListAndroidEvent : public engine::Component, public IAndroidEvent {
public:
    void OnBack() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::ListenerHandle joined_;
};

}  // namespace veyra
