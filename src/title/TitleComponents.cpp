/*
 * Tells the component registry which title classes exist, under which names, and which of their
 * members can be set from outside the code. Each registration names the class, its registered base
 * and then its own members, tying a text name to a member pointer. The names are plain strings, so
 * renaming a C++ member does not rename its entry, and changing a string breaks the scene files
 * that use it.
 */
#include "title/TitleComponents.h"

#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "title/ThanksList.h"
#include "title/TitleCustomEnterGameButton.h"
#include "title/TitleExitButton.h"
#include "title/TitleExtrasButton.h"
#include "title/TitleMenu.h"
#include "title/TitleNewGameButton.h"

namespace veyra {

namespace {

// Both start buttons expose the same three members, so one template keeps their names and order
// alike.
template <typename T>
void RegisterStartButton(engine::ComponentRegistry& registry, const char* name) {
    // The type of this chain depends on T, so `template` is required: without it the compiler
    // would read the `<` after Inherit as less-than.
    registry.Register<T>(name)
        .template Inherit<engine::Selectable>()
        .Field("excludeFromReset", &T::excludeFromReset)
        .Reference("_animator", &T::_animator)
        .Field("_delayTime", &T::_delayTime);
}

}  // namespace

void RegisterTitleComponents(engine::ComponentRegistry& registry) {
    registry.Register<TitleMenu>("TitleMenu")
        .Inherit<engine::ManagedPanel>()
        .Asset("bg0", &TitleMenu::bg0)
        .Asset("bg1", &TitleMenu::bg1)
        .Asset("bg2", &TitleMenu::bg2)
        .Asset("bg3", &TitleMenu::bg3)
        .Asset("eye0", &TitleMenu::eye0)
        .Asset("eye1", &TitleMenu::eye1)
        .Asset("eye2", &TitleMenu::eye2)
        .Asset("eye3", &TitleMenu::eye3)
        .Reference("bg", &TitleMenu::bg)
        .Reference("eye", &TitleMenu::eye);
    RegisterStartButton<TitleNewGameButton>(registry, "TitleNewGameButton");
    // `audioManager` is left out here because the button's Awake fetches it from the running
    // services.
    RegisterStartButton<TitleCustomEnterGameButton>(registry, "TitleCustomEnterGameButton");
    // These three add no members of their own to what Selectable registers.
    registry.Register<TitleExitButton>("TitleExitButton").Inherit<engine::Selectable>();
    registry.Register<TitleExtrasButton>("TitleExtrasButton").Inherit<engine::Selectable>();
    registry.Register<ThanksListReturnButton>("ThanksListReturnButton").Inherit<engine::Selectable>();
    // Members of type Ref go through Reference, while the font sizes are plain values and use
    // Field. Public state such as `tabIndex`, `pageMax` and `displaySlots` is not registered: the
    // panel works it out when it wakes and at each tab change.
    registry.Register<ThanksList>("ThanksList")
        .Inherit<engine::ManagedPanel>()
        .Reference("returnButton", &ThanksList::returnButton)
        .Reference("backwardMaxButton", &ThanksList::backwardMaxButton)
        .Reference("backwardButton", &ThanksList::backwardButton)
        .Reference("forwardMaxButton", &ThanksList::forwardMaxButton)
        .Reference("forwardButton", &ThanksList::forwardButton)
        .Reference("text_Pages", &ThanksList::text_Pages)
        .Reference("tabRoot", &ThanksList::tabRoot)
        .Reference("displayPanel_3", &ThanksList::displayPanel_3)
        .Reference("displayPanel_5", &ThanksList::displayPanel_5)
        .Reference("displayPanel_7", &ThanksList::displayPanel_7)
        .Reference("bottomPanel", &ThanksList::bottomPanel)
        .Field("fontSizeSettings", &ThanksList::fontSizeSettings);
}

}  // namespace veyra
