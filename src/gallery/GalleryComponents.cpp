/*
 * Makes the gallery's component types known to the registry, so that scene data can create them by
 * name and fill in their fields. Each registration ties a type name to a class and each field name
 * to a member, as a plain value, an asset or a reference to another object. The strings are
 * separate from the C++ names, so renaming a member does not rename its key in the data.
 */
#include "gallery/GalleryComponents.h"

#include "gallery/CustomCGGalleryGridSlot.h"
#include "gallery/CustomCGGalleryPanel.h"
#include "gallery/CustomTitleGalleryButton.h"
#include "gallery/MovieGallerySlot.h"
#include "gallery/MoviePanel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/script/gallery/CGGalleryGrid.h"
#include "platform/script/gallery/CGViewerPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"

namespace veyra {

void RegisterGameGalleryComponents(engine::ComponentRegistry& registry) {
    registry.Register<CustomCGGalleryPanel>("CustomCGGalleryPanel")
        .Inherit<engine::ManagedPanel>()
        .Custom("cgSources",
                [](CustomCGGalleryPanel& panel, const nlohmann::json& value, engine::FieldContext& ctx) {
                    // The whole value is checked before anything is written, so a list of the
                    // wrong length or with an entry that is not text leaves both default folders
                    // in place.
                    if (!value.is_array() || value.size() != 2 || !value[0].is_string() || !value[1].is_string()) {
                        ctx.Fail("expected two picture folders under images/");
                        return;
                    }
                    // Only the path prefix is replaced; the other settings of each source keep
                    // their defaults.
                    for (std::size_t i = 0; i < 2; ++i) panel.cgSources[i].pathPrefix = value[i].get<std::string>();
                })
        .Reference("viewerPanel", &CustomCGGalleryPanel::viewerPanel)
        .Reference("grid", &CustomCGGalleryPanel::grid)
        .Reference("moviePanel", &CustomCGGalleryPanel::moviePanel)
        .Reference("cgPage", &CustomCGGalleryPanel::cgPage)
        .Reference("moviePageButton", &CustomCGGalleryPanel::moviePageButton)
        .Reference("cgPageButton", &CustomCGGalleryPanel::cgPageButton)
        .Reference("closeButton", &CustomCGGalleryPanel::closeButton);
    // Inheriting the button's fields lets a cell be set up like an ordinary button, with its
    // pictures added on top.
    registry.Register<CustomCGGalleryGridSlot>("CustomCGGalleryGridSlot")
        .Inherit<engine::Button>()
        .Reference("thumbnailImage", &CustomCGGalleryGridSlot::thumbnailImage)
        .Asset("lockedTexture", &CustomCGGalleryGridSlot::lockedTexture)
        .Asset("loadingTexture", &CustomCGGalleryGridSlot::loadingTexture);
    registry.Register<CustomTitleGalleryButton>("CustomTitleGalleryButton")
        .Inherit<engine::Button>()
        .Field("moviePage", &CustomTitleGalleryButton::moviePage);
    // Has no fields of its own, only those of the button.
    registry.Register<TitleuiCGButton>("TitleuiCGButton").Inherit<engine::Button>();
    // No fields are registered here for this panel, so the data can name the type but set nothing
    // on it through this entry.
    registry.Register<MoviePanel>("MoviePanel");
    registry.Register<MovieGallerySlot>("MovieGallerySlot")
        .Field("ID", &MovieGallerySlot::ID)
        .Reference("rawImage", &MovieGallerySlot::rawImage)
        .Asset("lockIcon", &MovieGallerySlot::lockIcon)
        .Asset("icon", &MovieGallerySlot::icon)
        .Reference("mask", &MovieGallerySlot::mask)
        .Reference("button", &MovieGallerySlot::button)
        .Field("movie", &MovieGallerySlot::movie);
}

}  // namespace veyra
