#pragma once
// The sign-in button of the phone's game service. When created it hides its buttons; on Android it
// shows the sign-in button while the player is not signed in, starts a sign-in when it is tapped,
// and hides it again once the service reports the player signed in. Elsewhere it stays hidden and
// joins nothing.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Event.h"

namespace veyra {

class GoogleManager : public engine::Component {
public:
    // Scene fields.
    engine::Ref<engine::Button> button;
    // Kept hidden: the saved-games screen is not offered to the player.
    engine::Ref<engine::Button> button_Save;

    void OnClicked();
    void OnGoogleLogin(bool status);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> joinedButton_;
    engine::ListenerHandle click_;
    engine::ListenerHandle login_;
    bool joined_ = false;
};

}  // namespace veyra
