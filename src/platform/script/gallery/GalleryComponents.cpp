/*
 * Tells the component registry which members of the gallery grid and the viewer panel a scene may
 * set, each under a string name, and adds two settings sliders without fields of their own.
 * Registration depends on ManagedPanel being known, so that is ensured first.
 */
#include "platform/script/gallery/GalleryComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/script/gallery/CGGalleryGrid.h"
#include "platform/script/gallery/CGViewerPanel.h"
#include "platform/script/printers/EngineSettingsSliders.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/script/ui/UiComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace engine {

void RegisterGalleryComponents(ComponentRegistry& registry) {
    // The viewer below inherits from ManagedPanel. The lookup keeps the UI service components from
    // being registered again when an earlier caller has already added that type.
    if (!registry.FindByType(typeid(ManagedPanel))) RegisterUiServiceComponents(registry);
    registry.Register<CGGalleryGrid>("CGGalleryGrid")
        .Reference("slotsContainer", &CGGalleryGrid::slotsContainer)
        .Field("slotTemplate", &CGGalleryGrid::slotTemplate)
        .Field("itemsPerPage", &CGGalleryGrid::itemsPerPage)
        .Reference("nextPageButton", &CGGalleryGrid::nextPageButton)
        .Reference("previousPageButton", &CGGalleryGrid::previousPageButton)
        .Reference("pageLabel", &CGGalleryGrid::pageLabel);
    // Only the viewer's own members are listed here; Inherit links it to the ManagedPanel entry.
    registry.Register<CGViewerPanel>("CGViewerPanel")
        .Inherit<ManagedPanel>()
        .Reference("image", &CGViewerPanel::image)
        .Reference("nextButton", &CGViewerPanel::nextButton)
        .Reference("closeButton", &CGViewerPanel::closeButton)
        .Reference("counter", &CGViewerPanel::counter);
    // The settings sliders the engine brings; the game's own controls are registered by the game.
    registry.Register<MessageSpeedSlider>("MessageSpeedSlider");
    registry.Register<BgmVolumeSlider>("BgmVolumeSlider");
}

}  // namespace engine
