/*
 * Shows a list of gallery items page by page through a fixed set of cells. Initialize has to come
 * first: it stores the items, gathers the cells and hooks up the page buttons on its first call,
 * and shows page 0. Button clicks and SelectPage then go through ShowPage, which rebinds the
 * cells, refreshes the buttons and the label and raises onPageChanged. The callback handed to the
 * cells leads through OpenViewer to the viewer panel.
 */
#include "platform/script/gallery/CGGalleryGrid.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/gallery/CGViewerPanel.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace engine {

void CGGalleryGrid::Initialize(CGViewerPanel* viewer, std::vector<CGSlotData> items) {
    viewer_ = viewer;
    items_ = std::move(items);
    // Repeated calls swap the viewer and the items but skip this block; adding the listeners again
    // would turn two pages per click.
    if (!initialized_) {
        BuildSlots();
        if (Button* next = nextPageButton.get()) nextHandle_ = next->onClick.AddListener([this] { SelectNextPage(); });
        if (Button* previous = previousPageButton.get())
            previousHandle_ = previous->onClick.AddListener([this] { SelectPreviousPage(); });
    }
    // Set before ShowPage, because PageCount returns 0 until then and the label would read "1 /
    // 0".
    initialized_ = true;
    for (const auto& slot : slots_)
        if (CGGalleryGridSlot* cell = slot.get())
            cell->Initialize([this](const std::vector<std::shared_ptr<Texture>>& textures) { OpenViewer(textures); });
    ShowPage(0);
}

void CGGalleryGrid::BuildSlots() {
    GameObject* container = slotsContainer ? slotsContainer.get() : &gameObject();
    const int wanted = std::max(1, itemsPerPage);
    for (GameObject* child : container->children()) {
        if (static_cast<int>(slots_.size()) >= wanted) break;
        if (auto* cell = child->GetComponent<CGGalleryGridSlot>()) slots_.emplace_back(cell);
    }
    auto* ui = ScriptEngine::GetService<UIManager>();
    // With itemsPerPage 8 and 5 cells in the layout, this builds Cell5 to Cell7. A failure breaks
    // out, since retrying could go on forever; the grid then runs with the cells it has.
    while (static_cast<int>(slots_.size()) < wanted) {
        const std::string name = "Cell" + std::to_string(slots_.size());
        if (slotTemplate.empty() || !ui) {
            Log::Error("CG grid " + gameObject().Path() + ": " + std::to_string(slots_.size()) + " of " +
                       std::to_string(wanted) + " cells; give it a slotTemplate or more cells in the layout");
            break;
        }
        GameObject* built = ui->InstantiatePrefab(slotTemplate, name, container);
        auto* cell = built ? built->GetComponentInChildren<CGGalleryGridSlot>(true) : nullptr;
        if (!cell) {
            Log::Error("CG grid " + gameObject().Path() + ": the template '" + slotTemplate + "' has no gallery cell");
            if (built) world().Destroy(*built);
            break;
        }
        slots_.emplace_back(cell);
    }
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (CGGalleryGridSlot* cell = slots_[i].get()) cell->gameObject().SetName("Cell" + std::to_string(i));
}

std::vector<CGGalleryGridSlot*> CGGalleryGrid::Slots() const {
    std::vector<CGGalleryGridSlot*> out;
    out.reserve(slots_.size());
    for (const auto& slot : slots_)
        if (CGGalleryGridSlot* cell = slot.get()) out.push_back(cell);
    return out;
}

int CGGalleryGrid::PageCount() const {
    if (!initialized_) return 0;
    // Counts the cells that exist, not itemsPerPage, and rounds up: 17 items in 8 cells give (17 +
    // 7) / 8 = 3 pages, 16 give 2. The inner max avoids a division by zero when there are no
    // cells.
    const auto perPage = static_cast<std::size_t>(std::max<std::size_t>(1, slots_.size()));
    return std::max(1, static_cast<int>((items_.size() + perPage - 1) / perPage));
}

bool CGGalleryGrid::SelectNextPage() {
    if (page_ + 1 >= PageCount()) return false;
    ShowPage(page_ + 1);
    return true;
}

bool CGGalleryGrid::SelectPreviousPage() {
    if (page_ <= 0) return false;
    ShowPage(page_ - 1);
    return true;
}

void CGGalleryGrid::SelectPage(int page) { ShowPage(std::clamp(page, 0, std::max(0, PageCount() - 1))); }

void CGGalleryGrid::ShowPage(int page) {
    page_ = page;
    // Page 2 with 8 cells starts at item 16, so of 17 items only the first cell is used and the
    // other seven are switched off.
    const std::size_t first = static_cast<std::size_t>(page) * slots_.size();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        CGGalleryGridSlot* cell = slots_[i].get();
        if (!cell) continue;
        const std::size_t index = first + i;
        const bool used = index < items_.size();
        // Switched on first, so a cell that wakes here is set up before it is bound.
        cell->gameObject().SetActive(used);
        if (used) cell->Bind(items_[index]);
    }
    if (Button* next = nextPageButton.get()) next->interactable = page_ + 1 < PageCount();
    if (Button* previous = previousPageButton.get()) previous->interactable = page_ > 0;
    if (Text* label = pageLabel.get()) label->text = std::to_string(page_ + 1) + " / " + std::to_string(PageCount());
    // Raised last, so listeners find the cells, buttons and label already on the new page.
    onPageChanged.Invoke(page_);
}

void CGGalleryGrid::OpenViewer(const std::vector<std::shared_ptr<Texture>>& textures) {
    if (CGViewerPanel* panel = viewer_.get()) panel->Show(textures);
}

// The listeners capture this, so they have to go before the grid does; the buttons may outlive it.
void CGGalleryGrid::OnDestroy() {
    if (Button* next = nextPageButton.get()) next->onClick.RemoveListener(nextHandle_);
    if (Button* previous = previousPageButton.get()) previous->onClick.RemoveListener(previousHandle_);
}

}  // namespace engine
