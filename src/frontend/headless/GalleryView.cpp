/*
 * Puts the gallery screens into words for terminal play. GalleryLabel rewrites the label of a
 * button that carries a gallery component, while AfterFrame gathers the movies that can't be
 * pressed and prints them when that list changes. Both name movies through MovieSlotTitle, so a
 * movie reads the same in either place.
 */
#include "frontend/headless/GalleryView.h"

#include "frontend/headless/TerminalText.h"
#include "gallery/CustomCGGalleryGridSlot.h"
#include "gallery/MovieGallerySlot.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/unlockables/UnlockableManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace veyra::frontend {

namespace {

bool CellUnlocked(const CustomCGGalleryGridSlot& cell) {
    const auto* unlockables = engine::ScriptEngine::GetService<engine::UnlockableManager>();
    if (!unlockables) return false;
    // One unlocked picture is enough for the whole cell; a cell without pictures counts as locked.
    for (const std::string& path : cell.Data().TexturePaths)
        if (unlockables->ItemUnlocked(CustomCGGalleryGridSlot::PathToUnlockableId(path))) return true;
    return false;
}

}  // namespace

std::string MovieSlotTitle(const MovieGallerySlot& slot) {
    for (const engine::Text* text : slot.gameObject().GetComponentsInChildren<engine::Text>(true))
        if (!text->text.empty()) return ReaderText(text->text);
    if (!slot.movie.empty()) return slot.movie;
    // Drops the six characters of the prefix: "Movie/FakeED" becomes "FakeED".
    return slot.ID.starts_with("Movie/") ? slot.ID.substr(6) : slot.ID;
}

std::string GalleryLabel(const engine::Button& button, const std::string& label) {
    if (const auto* cell = button.GetComponent<CustomCGGalleryGridSlot>())
        return label + (CellUnlocked(*cell) ? " (unlocked)" : " (locked)");
    if (const auto* slot = button.GetComponent<MovieGallerySlot>()) return MovieSlotTitle(*slot);
    return label;
}

void GalleryView::AfterFrame(TerminalContext& context) {
    std::vector<std::string> locked;
    bool page = false;
    for (const MovieGallerySlot* slot : context.world.FindObjectsOfType<MovieGallerySlot>()) {
        if (!slot->gameObject().activeInHierarchy()) continue;
        page = true;
        const engine::Button* button = slot->button.get();
        // A slot without a button counts as locked too.
        if (!button || !button->interactable) locked.push_back(MovieSlotTitle(*slot));
    }
    if (locked == shownLocked_) return;
    // Stored even when nothing gets printed: leaving the page empties the list, so coming back to
    // the same locked movies prints them again.
    shownLocked_ = locked;
    if (!page || locked.empty()) return;
    std::string line = "  | locked: ";
    for (std::size_t i = 0; i < locked.size(); ++i) line += (i ? ", " : "") + locked[i];
    context.print(line);
}

}  // namespace veyra::frontend
