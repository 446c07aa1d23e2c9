/*
 * Ties the sign-in button to the Android helper's login event through two listeners joined in
 * Awake and left in OnDestroy. A tap only starts the sign-in; the result arrives separately in
 * OnGoogleLogin.
 */
#include "saves/GoogleManager.h"

#include <exception>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "saves/CloudSync.h"
#include "saves/VellAndroidHelper.h"

namespace veyra {

using engine::Log;

namespace {

// An unassigned or vanished button is skipped.
void Show(const engine::Ref<engine::Button>& target, bool shown) {
    if (engine::Button* b = target.get()) b->gameObject().SetActive(shown);
}

}  // namespace

void GoogleManager::Awake() {
    Show(button, false);
    Show(button_Save, false);
    // Returning here leaves joined_ false, so OnDestroy has nothing to undo.
    if (world().application().platform() != engine::RuntimePlatform::Android) return;
    if (engine::Button* b = button.get()) {
        click_ = b->onClick.AddListener([this] { OnClicked(); });
        // Remembers which button holds the listener, so OnDestroy removes click_ from that one
        // even if the public field has changed since.
        joinedButton_ = button;
    }
    Show(button, !CloudSync::GoogleLoginStatus());
    login_ = VellAndroidHelper::OnLoginStatus.AddListener([this](bool status) { OnGoogleLogin(status); });
    joined_ = true;
}

void GoogleManager::OnDestroy() {
    if (!joined_) return;
    if (engine::Button* b = joinedButton_.get()) b->onClick.RemoveListener(click_);
    VellAndroidHelper::OnLoginStatus.RemoveListener(login_);
    joined_ = false;
}

void GoogleManager::OnClicked() {
    Log::Debug("Clicked");
    Log::Debug("GooglePlay");
    try {
        VellAndroidHelper::LoginGooglePlay();
    } catch (const std::exception& e) {
        // A tap must not take the game down; the button stays for another try.
        Log::Error(std::string("GoogleManager: sign-in could not be started: ") + e.what());
    }
}

void GoogleManager::OnGoogleLogin(bool status) {
    Log::Debug(std::string("status") + (status ? "True" : "False"));
    // A false status changes nothing, so after a failed sign-in the button can be tapped again.
    if (status) Show(button, false);
}

}  // namespace veyra
