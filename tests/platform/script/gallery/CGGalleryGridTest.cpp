/*
 * Tests a paged gallery grid and the viewer that its cells open. The grid reuses a fixed set of
 * placed cells: turning a page binds them to other items and switches off those left over. A cell
 * passes its textures on to the viewer, which steps through them and closes after the last.
 * Initialize has to run first, because it gives the grid its items and its viewer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/script/gallery/CGGalleryGrid.h"
#include "platform/script/gallery/CGGalleryGridSlot.h"
#include "platform/script/gallery/CGViewerPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture2D.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

// A cell that remembers what it was bound to and opens the viewer with one texture per path.
class RecordingSlot : public CGGalleryGridSlot {
public:
    // Keeps the whole history and not just the latest id, so a test can also see a binding that
    // should not have happened.
    std::vector<std::string> bound;
    void Bind(const CGSlotData& data) override {
        CGGalleryGridSlot::Bind(data);
        bound.push_back(data.Id);
    }
    // Calls the callback held by the base slot, so the grid has to be initialised before a test
    // uses this.
    void Open(std::vector<std::shared_ptr<Texture>> textures) { showTextures_(textures); }
};

class CGGalleryGridTest : public testing::WorldFixture {
protected:
    CGGalleryGridTest() {
        auto& root = world().CreateObject("Gallery");
        grid = &root.AddComponent<CGGalleryGrid>();
        grid->itemsPerPage = 3;
        // Places as many cells as a page holds, as children of the grid's object. Their names
        // start as Placed0 to Placed2, and the first is expected to read Cell0 once the grid has
        // taken it over.
        for (int i = 0; i < 3; ++i) {
            auto& cell = world().CreateObject("Placed" + std::to_string(i));
            cell.SetParent(&root);
            slots.push_back(&cell.AddComponent<RecordingSlot>());
        }
        auto& next = world().CreateObject("Next");
        grid->nextPageButton = &next.AddComponent<Button>();
        auto& label = world().CreateObject("Page");
        grid->pageLabel = &label.AddComponent<Text>();
        auto& viewerObject = world().CreateObject("Viewer");
        viewer = &viewerObject.AddComponent<CGViewerPanel>();
        // With no fade, showing and hiding are complete after a single Step.
        viewer->fadeTime = 0;
        viewer->image = &viewerObject.AddComponent<RawImage>();
    }
    static std::vector<CGSlotData> Items(int count) {
        std::vector<CGSlotData> items;
        for (int i = 0; i < count; ++i) items.push_back({"cg" + std::to_string(i), {"p" + std::to_string(i)}, nullptr});
        return items;
    }

    CGGalleryGrid* grid = nullptr;
    CGViewerPanel* viewer = nullptr;
    std::vector<RecordingSlot*> slots;
};

TEST_F(CGGalleryGridTest, PagesRebindTheSameCellsAndSwitchOffTheUnusedOnes) {
    // Seven items at three a page make pages of 3, 3 and 1.
    grid->Initialize(viewer, Items(7));
    EXPECT_EQ(grid->PageCount(), 3);
    EXPECT_EQ(slots[0]->gameObject().name(), "Cell0");
    EXPECT_EQ(grid->pageLabel->text, "1 / 3");
    // Far past the end, so it is limited to the last page. Page indices start at 0, which makes
    // that page 2, while the label counts from 1. Only cg6 is left for it, so the first cell is
    // bound and the others are off.
    grid->SelectPage(99);
    EXPECT_EQ(grid->CurrentPage(), 2);
    EXPECT_EQ(slots[0]->bound.back(), "cg6");
    EXPECT_FALSE(slots[1]->gameObject().activeSelf());
    EXPECT_FALSE(grid->nextPageButton->interactable);
    EXPECT_FALSE(grid->SelectNextPage());
    EXPECT_TRUE(grid->SelectPreviousPage());
    EXPECT_TRUE(slots[2]->gameObject().activeSelf());
    EXPECT_EQ(slots[2]->bound.back(), "cg5");
    // One binding for each page shown: the first, the last, then the middle. The refused
    // SelectNextPage adds none.
    EXPECT_EQ(slots[0]->bound, (std::vector<std::string>{"cg0", "cg6", "cg3"}));
}

TEST_F(CGGalleryGridTest, AnEmptyGalleryHasOnePageOfSwitchedOffCells) {
    grid->Initialize(viewer, {});
    // Dividing zero items by the page size would give no pages, yet the grid has to report one.
    EXPECT_EQ(grid->PageCount(), 1);
    for (auto* slot : slots) EXPECT_FALSE(slot->gameObject().activeSelf());
}

TEST_F(CGGalleryGridTest, ACellOpensTheViewerWhichSkipsEmptyEntriesAndClosesAfterTheLast) {
    grid->Initialize(viewer, Items(2));
    auto a = std::make_shared<Texture2D>(1, 1);
    auto b = std::make_shared<Texture2D>(1, 1);
    // The leading null is passed over, so the viewer starts with a.
    slots[0]->Open({nullptr, a, b});
    Step();
    EXPECT_TRUE(viewer->Visible());
    EXPECT_EQ(viewer->image->texture, a);
    EXPECT_TRUE(viewer->ShowNext());
    EXPECT_EQ(viewer->image->texture, b);
    // False means that nothing is left to show, and the same call starts closing the viewer.
    EXPECT_FALSE(viewer->ShowNext());
    Step();
    EXPECT_FALSE(viewer->Visible());
    EXPECT_EQ(viewer->image->texture, nullptr);  // a closed viewer holds no picture
    // With only empty entries there is no picture to show, so the viewer stays closed.
    slots[0]->Open({nullptr});
    Step();
    EXPECT_FALSE(viewer->Visible());
}

}  // namespace
}  // namespace engine
