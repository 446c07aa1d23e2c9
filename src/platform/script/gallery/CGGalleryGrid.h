#pragma once
// A paged grid of gallery cells. Initialize takes the viewer and every cell's data; the grid shows
// `itemsPerPage` of them at a time through that many cell objects ("Cell0", "Cell1", …), which it
// takes from below `slotsContainer` (cells placed in the layout, in order) and, when there are too
// few, builds from `slotTemplate` through the UI service. A page turn rebinds the cells in place:
// cells are never rebuilt, and cells without data on the last page are switched off.
//
// The page buttons, when given, turn the pages and are interactable only where there is a page to
// go to. Main thread only.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/script/gallery/CGGalleryGridSlot.h"
#include "platform/script/gallery/CGSlotData.h"
#include "platform/ui/Event.h"

namespace engine {

class Button;
class CGViewerPanel;
class Text;

class CGGalleryGrid : public Component {
public:
    // --- set by the designer -------------------------------------------------------------------
    Ref<GameObject> slotsContainer;  // this object when unset
    std::string slotTemplate;        // template of a cell, for cells the layout lacks
    int itemsPerPage = 8;
    Ref<Button> nextPageButton;
    Ref<Button> previousPageButton;
    Ref<Text> pageLabel;  // "2 / 5"

    // Raised with the new page index after every page change (Initialize included).
    Event<int> onPageChanged;

    // Builds the cells (once) and shows page 0.
    void Initialize(CGViewerPanel* viewer, std::vector<CGSlotData> items);
    [[nodiscard]] bool Initialized() const { return initialized_; }

    [[nodiscard]] const std::vector<CGSlotData>& Items() const { return items_; }
    // Every cell, active or not, in grid order.
    [[nodiscard]] std::vector<CGGalleryGridSlot*> Slots() const;
    [[nodiscard]] std::size_t SlotCount() const { return slots_.size(); }

    [[nodiscard]] int CurrentPage() const { return page_; }
    // At least 1 once initialised (an empty gallery has one empty page).
    [[nodiscard]] int PageCount() const;
    // False (nothing changes) at the last or the first page.
    bool SelectNextPage();
    bool SelectPreviousPage();
    // Clamped to the pages there are.
    void SelectPage(int page);

    [[nodiscard]] CGViewerPanel* viewer() const { return viewer_.get(); }

protected:
    void OnDestroy() override;

private:
    void BuildSlots();
    void ShowPage(int page);
    void OpenViewer(const std::vector<std::shared_ptr<Texture>>& textures);

    Ref<CGViewerPanel> viewer_;
    std::vector<CGSlotData> items_;
    std::vector<Ref<CGGalleryGridSlot>> slots_;
    ListenerHandle nextHandle_;
    ListenerHandle previousHandle_;
    int page_ = 0;
    bool initialized_ = false;
};

}  // namespace engine
