/*
 * Checks the CG gallery from path grouping up to the running panel. Two plain tests call the
 * grouping functions directly; the others share a fixture that writes pictures and scenes as data,
 * starts the engine on them and drives the gallery through its services. Unlocks go in through
 * UnlockableManager, frames are stepped, and the outcome is read from the grid's cells, the
 * viewer, the movie page or the log. The grid reuses its two cells from page to page, so a cell
 * index is a place on the current page and not a fixed CG.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gallery/CGPathToSlotId.h"
#include "gallery/CustomCGGalleryGridSlot.h"
#include "gallery/CustomCGGalleryPanel.h"
#include "gallery/MovieGallerySlot.h"
#include "gallery/MoviePanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/audio/AudioManager.h"
#include "platform/script/gallery/CGGalleryGrid.h"
#include "platform/script/gallery/CGViewerPanel.h"
#include "platform/script/input/InputManager.h"
#include "platform/script/movie/MoviePlayer.h"
#include "platform/script/ui/UIManager.h"
#include "platform/script/unlockables/UnlockableManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "saves/BackKey.h"
#include "saves/VellAndroidHelper.h"
#include "story/SubtitleUI.h"
#include "support/game/GameEngineFixture.h"

namespace veyra {
namespace {

using engine::ScriptEngine;
using nlohmann::json;

// The slot id is what follows the first "CG/" in the path, with a trailing "_<integer>" cut off.
// So "a/CG/b/CG/c_2" loses "a/CG/" and "_2" and keeps its second "CG/". The integer may have a
// sign or a leading space, as "_-1" and "_ 2" show. An empty suffix, a fraction or a number too
// large for 32 bits is no variant number, and the name then stays whole.
TEST(CGPathToSlotIdTest, GroupsNumberedVariantsAndKeepsTheRest) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cg01_1", "cg01"},
        {"cg04_10", "cg04"},
        {"title_a", "title_a"},
        {"cg_a", "cg_a"},
        {"Unlockables/CG/cg02_3", "cg02"},
        {"a/CG/b/CG/c_2", "b/CG/c"},
        {"nounderscore", "nounderscore"},
        {"cg05_", "cg05_"},
        {"cg06_-1", "cg06"},
        {"cg07_ 2", "cg07"},
        {"cg08_1.5", "cg08_1.5"},
        {"cg09_99999999999", "cg09_99999999999"},
    };
    for (const auto& [path, id] : cases) EXPECT_EQ(CGPathToSlotId(path), id) << path;
}

// Ids are sorted within a folder, while the folders keep the order they were given in. That is why
// cg11 of the second folder comes after title_a of the first. A duplicate id is not merged: the
// later folder's variants of it are dropped together with its loader.
TEST(CGGalleryGroupingTest, CellsFollowTheFolderOrderAndTheFirstFolderWinsADuplicate) {
    // Two distinct loaders let the checks below tell which folder a cell came from.
    auto first = std::make_shared<engine::TextureLoader>("", "A");
    auto second = std::make_shared<engine::TextureLoader>("", "B");
    const auto cells = CustomCGGalleryPanel::GroupSlots({
        {{"cg04_2", "cg04_10", "cg01_1", "title_a", "cg04_1"}, first},
        {{"cg01_2", "cg11_1", "cg11_2"}, second},
    });
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].Id, "cg01");
    EXPECT_EQ(cells[0].TexturePaths, (std::vector<std::string>{"cg01_1"}));  // cg01_2 of the second folder lost
    EXPECT_EQ(cells[0].TextureLoader, first);
    EXPECT_EQ(cells[1].Id, "cg04");
    // Text order: the tenth variant comes before the second.
    EXPECT_EQ(cells[1].TexturePaths, (std::vector<std::string>{"cg04_1", "cg04_10", "cg04_2"}));
    EXPECT_EQ(cells[2].Id, "title_a");
    EXPECT_EQ(cells[3].Id, "cg11");
    EXPECT_EQ(cells[3].TextureLoader, second);
}

// A gallery of two cells a page over two picture folders, with its viewer and movie page.
class CGGalleryTest : public testing::GameEngineFixture {
protected:
    // Pictures, scenes and the panel list are in place before StartEngine, which builds the panels
    // from them. The data gives five cells, cg01 to cg04 from the first folder and cg05 from the
    // second. With two cells a page that makes three pages, the last one half full.
    CGGalleryTest() {
        WritePicture("UI/Locked", {1, 1, 1, 255});
        WritePicture("UI/Loading", {2, 2, 2, 255});
        WritePicture("UI/MovieIcon", {3, 3, 3, 255});
        WritePicture("UI/MovieLock", {4, 4, 4, 255});
        for (const char* p : {"cg01_1", "cg01_2", "cg02_1", "cg03_1", "cg04_1"})
            WritePicture(std::string("Unlockables/CG/") + p);
        WritePicture("Backgrounds/MainBackground/CG/cg05_1", {9, 9, 9, 255});
        WritePicture("Backgrounds/MainBackground/CG/cg01_1", {8, 8, 8, 255});  // a duplicate: the first folder wins
        WriteScene(
            "Cell",
            {{"name", "Cell"},
             {"components", json::array({{{"type", "CustomCGGalleryGridSlot"},
                                          {"thumbnailImage", "Cell/Thumb"},
                                          {"lockedTexture", "UI/Locked"},
                                          {"loadingTexture", "UI/Loading"}}})},
             {"children", json::array({{{"name", "Thumb"}, {"components", json::array({{{"type", "RawImage"}}})}}})}});
        // References between components are object paths from the scene root. The panel and its
        // grid sit on the same object, so "grid" names the gallery itself, and the ED slot
        // likewise finds its image and button on its own object.
        WriteScene(
            "Gallery",
            {{"name", "CGGallery"},
             {"components", json::array({{{"type", "CustomCGGalleryPanel"},
                                          {"modal", true},
                                          {"grid", "CGGallery"},
                                          {"viewerPanel", "CGGallery/Viewer"},
                                          {"moviePanel", "CGGallery/Movies"}},
                                         {{"type", "CGGalleryGrid"},
                                          {"itemsPerPage", 2},
                                          {"slotTemplate", "Cell"},
                                          {"nextPageButton", "CGGallery/NextPage"},
                                          {"previousPageButton", "CGGallery/PreviousPage"}}})},
             {"children",
              json::array(
                  {{{"name", "NextPage"}, {"components", json::array({{{"type", "Button"}}})}},
                   {{"name", "PreviousPage"}, {"components", json::array({{{"type", "Button"}}})}},
                   {{"name", "Movies"},
                    {"components", json::array({{{"type", "MoviePanel"}}})},
                    {"children", json::array({{{"name", "ED"},
                                               {"components", json::array({{{"type", "RawImage"}},
                                                                           {{"type", "Button"}},
                                                                           {{"type", "MovieGallerySlot"},
                                                                            {"ID", "Movie/ED"},
                                                                            {"rawImage", "CGGallery/Movies/ED"},
                                                                            {"button", "CGGallery/Movies/ED"},
                                                                            {"icon", "UI/MovieIcon"},
                                                                            {"lockIcon", "UI/MovieLock"},
                                                                            {"movie", "ED"}}})}}})}},
                   {{"name", "Viewer"},
                    {"components", json::array({{{"type", "CGViewerPanel"}, {"image", "CGGallery/Viewer/Picture"}}})},
                    {"children",
                     json::array({{{"name", "Picture"}, {"components", json::array({{{"type", "RawImage"}}})}}})}}})}});
        // The clips last 5 seconds, far longer than the few frames the movie test steps after a
        // cancel, so subtitles found hidden there did not simply run out.
        WriteScene("Subtitles", json::parse(R"({"name": "Subtitles",
            "components": [ { "type": "SubtitleUI", "fadeImage": "Subtitles/Fade", "VocalConcertSubtitle": "Subtitles/Concert",
                              "FakeEDSubtitle": "Subtitles/Credits", "EDSubtitle": "Subtitles/Ending" } ],
            "children": [ { "name": "Fade", "components": [ { "type": "Image" } ] },
                          { "name": "Concert", "components": [ { "type": "Animation", "clips": [ { "name": "Concert", "length": 5 } ] } ] },
                          { "name": "Credits", "components": [ { "type": "Animation", "clips": [ { "name": "Credits", "length": 5 } ] } ] },
                          { "name": "Ending", "components": [ { "type": "Animation", "clips": [ { "name": "Ending", "length": 5 } ] } ] } ] })"));
        WriteScene("Movie", json::parse(R"({"name": "Movie",
            "components": [ { "type": "CustomMovieUI", "movieImage": "Movie/Picture", "fadeImage": "Movie/Fade" } ],
            "children": [ { "name": "Picture", "components": [ { "type": "RawImage" } ] },
                          { "name": "Fade", "components": [ { "type": "RawImage" } ] } ] })"));
        game["ui"]["panels"] = {"Gallery", "Movie", "Subtitles"};
        StartEngine();
    }

    // The result is dereferenced unchecked, so the helpers built on this work only while the
    // gallery exists; after a test destroys it they must not be called.
    static CustomCGGalleryPanel& Gallery() {
        return *ScriptEngine::GetService<engine::UIManager>()->GetUI<CustomCGGalleryPanel>();
    }
    static engine::CGGalleryGrid& Grid() { return *Gallery().grid; }
    static engine::UnlockableManager& Unlockables() { return *ScriptEngine::GetService<engine::UnlockableManager>(); }
    // The index counts places on the page: Cell(0) is cg01 on page 0 and cg05 on page 2. An index
    // past the grid's slots throws from at(), and the cast relies on the "Cell" template carrying
    // a CustomCGGalleryGridSlot.
    static CustomCGGalleryGridSlot& Cell(std::size_t i) {
        return *dynamic_cast<CustomCGGalleryGridSlot*>(Grid().Slots().at(i));
    }
    // A bare pointer for identity checks against the locked picture or a loaded variant. It holds
    // no share in the texture, so it should not be kept across steps.
    static engine::Texture* Thumb(std::size_t i) { return Cell(i).thumbnailImage->texture.get(); }
    // A failed ASSERT leaves only this helper; the calling test goes on and reports its own
    // failures after it.
    void OpenGallery() {
        Gallery().Show();
        ASSERT_TRUE(StepUntil([] { return Gallery().Visible(); }, 1));
    }
};

TEST_F(CGGalleryTest, ListsBothFoldersInOrderAndTurnsPages) {
    // Six pictures in the first and second folder have distinct paths, but cg01_1 and cg01_2 share
    // a cell, which leaves five.
    EXPECT_EQ(Gallery().CGCount(), 5);
    ASSERT_EQ(Grid().SlotCount(), 2u);
    EXPECT_EQ(Grid().Slots()[0]->gameObject().name(), "Cell0");
    EXPECT_EQ(Grid().PageCount(), 3);
    EXPECT_EQ(Cell(0).Id(), "cg01");
    // cg01 exists in both folders, so the prefix proves that the cell loads from the first one.
    EXPECT_EQ(Cell(0).Data().TextureLoader->pathPrefix(), "Unlockables/CG");
    EXPECT_FALSE(Gallery().grid->previousPageButton->interactable);
    OpenGallery();
    // Two clicks go from page 0 to page 2, whose first cell is number 2 * 2 + 0 = 4 counted from
    // zero, that is cg05.
    Gallery().grid->nextPageButton->Click();
    Gallery().grid->nextPageButton->Click();
    EXPECT_EQ(Grid().CurrentPage(), 2);
    EXPECT_EQ(Cell(0).Id(), "cg05");
    // The last page has one cell: the other is switched off, not left showing the old picture.
    EXPECT_FALSE(Cell(1).gameObject().activeSelf());
    EXPECT_FALSE(Gallery().grid->nextPageButton->interactable);
    // Asking for a page past the end returns false, so a caller can tell that nothing turned.
    EXPECT_FALSE(Grid().SelectNextPage());
}

TEST_F(CGGalleryTest, LockedCellsShowTheLockedPictureAndIgnoreTaps) {
    Step(2);
    auto* locked = Cell(0).lockedTexture.get();
    EXPECT_EQ(Thumb(0), locked);
    EXPECT_EQ(Thumb(1), locked);
    OpenGallery();
    // The tap reaches the cell directly, so it is the cell's lack of unlocked pictures that keeps
    // the viewer shut.
    Cell(0).Click();
    Step();
    EXPECT_FALSE(Gallery().viewerPanel->Visible());
}

TEST_F(CGGalleryTest, OnlyTheSecondVariantUnlockedIsTheThumbnailAndTheViewerGetsBothEntries) {
    // An unlock key is "CG/" plus the picture's name within its folder, and it names one variant,
    // not the whole cell.
    Unlockables().UnlockItem("CG/cg01_2");
    Step(2);
    // The list keeps one entry per variant, with null for a locked one, so positions still match
    // the variant order. The thumbnail is the first entry that is not null, here index 1.
    ASSERT_EQ(Cell(0).CGTextures().size(), 2u);
    EXPECT_EQ(Cell(0).CGTextures()[0], nullptr);
    ASSERT_NE(Cell(0).CGTextures()[1], nullptr);
    EXPECT_EQ(Thumb(0), Cell(0).CGTextures()[1].get());
    OpenGallery();
    Cell(0).Click();
    Step();
    auto& viewer = *Gallery().viewerPanel;
    EXPECT_TRUE(viewer.Visible());
    EXPECT_EQ(Gallery().LastViewed(), &Cell(0));
    ASSERT_EQ(viewer.Textures().size(), 1u);  // the empty entry is skipped by the viewer
    EXPECT_EQ(viewer.image->texture.get(), Cell(0).CGTextures()[1].get());
    // Paging does nothing while the viewer is open.
    Gallery().HandlePageInput(1);
    EXPECT_EQ(Grid().CurrentPage(), 0);
    // With one picture in the viewer, a single step forward is already past the end.
    viewer.ShowNext();  // past the last picture it closes
    Step();
    EXPECT_FALSE(viewer.Visible());
    Gallery().HandlePageInput(1);
    EXPECT_EQ(Grid().CurrentPage(), 1);
    // A weak input does not turn the page. Page 2 still exists at this point, so it is the value
    // 0.5 that is refused and not the end of the gallery.
    Gallery().HandlePageInput(0.5f);
    EXPECT_EQ(Grid().CurrentPage(), 1);
}

TEST_F(CGGalleryTest, ManyUnlocksInOneFrameRefreshEachCellOnce) {
    Step(2);
    // Taken after the first refreshes have settled, so the later difference counts only what the
    // unlocks caused.
    const int before = Cell(0).RefreshCount();
    // These keys belong to no cell; together with cg01_1 they make 51 unlocks with no step between
    // them. The cell must gather them into one refresh, and that refresh must come after the last
    // unlock or the thumbnail would still be the locked one.
    for (int i = 0; i < 50; ++i) Unlockables().UnlockItem("CG/extra_" + std::to_string(i));
    Unlockables().UnlockItem("CG/cg01_1");
    Step(3);
    EXPECT_EQ(Cell(0).RefreshCount(), before + 1);
    EXPECT_NE(Thumb(0), Cell(0).lockedTexture.get());
}

TEST_F(CGGalleryTest, AVariantThatFailsToLoadShowsTheLockedPicture) {
    // The picture is spoiled after the engine has started, which works because a locked variant is
    // not loaded until its unlock.
    WriteText("images/Unlockables/CG/cg02_1.png", "not a png");
    Unlockables().UnlockItem("CG/cg02_1");
    Step(2);
    EXPECT_EQ(Thumb(1), Cell(1).lockedTexture.get());
    // What counts is a texture that did load: the item is unlocked, yet the cell behaves as locked
    // and cannot open an empty viewer.
    EXPECT_FALSE(Cell(1).AnyUnlocked());
}

TEST_F(CGGalleryTest, CellsGiveTheirTexturesBackWhenReboundOrDestroyed) {
    Unlockables().UnlockItem("CG/cg01_1");
    Unlockables().UnlockItem("CG/cg01_2");
    Step(2);
    // This copy of the loader pointer outlives the cells, so the counts can still be read once the
    // gallery is gone.
    const auto loader = Cell(0).Data().TextureLoader;
    EXPECT_EQ(loader->HolderCount("cg01_1"), 1u);
    // Page 1 binds the same cells to cg03 and cg04, both locked, so the count falls to 0 if the
    // cells release cg01's two variants. Turning back loads both again.
    Grid().SelectNextPage();
    Step(2);
    EXPECT_EQ(loader->LoadedCount(), 0u);
    Grid().SelectPreviousPage();
    Step(2);
    EXPECT_EQ(loader->LoadedCount(), 2u);
    world().Destroy(Gallery().gameObject());
    Step();
    EXPECT_EQ(loader->LoadedCount(), 0u);
}

// The gallery answers a back press only when it is the frontmost child of the modal root, and then
// hides after a delay of 0.2 seconds. A child added later lies in front of earlier ones.
TEST_F(CGGalleryTest, TheBackKeyClosesTheGalleryOnlyWhenItIsInFront) {
    OpenGallery();
    auto* modal = ScriptEngine::GetService<engine::UIManager>()->ModalRoot();
    ASSERT_EQ(Gallery().gameObject().parent(), modal);
    // Another modal panel in front takes the press.
    auto& front = world().CreateObject("Front");
    front.SetParent(modal);
    VellAndroidHelper::OnBackPressed.Invoke();
    // Half a second is longer than the delay, so a gallery still visible here has ignored the
    // press and is not merely waiting to close.
    StepSeconds(0.5);
    EXPECT_TRUE(Gallery().Visible());
    EXPECT_TRUE(log().Contains("Android返回按键被按下:"));
    EXPECT_FALSE(log().Contains("一瞬追忆返回:"));
    // Removed at once, not at the end of the frame, so the very next press already finds the
    // gallery in front.
    world().DestroyImmediate(front);
    VellAndroidHelper::OnBackPressed.Invoke();
    Step();
    EXPECT_TRUE(Gallery().Visible());  // 0.2 s later
    StepSeconds(0.3);
    EXPECT_FALSE(Gallery().Visible());
}

TEST_F(CGGalleryTest, TheMoviePageFollowsUnlocksAndItsCancelStopsTheMovieOnlyWhileItIsOn) {
    auto& page = *Gallery().moviePanel;
    // The flag includes inactive objects, which is needed as the movie page has not been shown
    // yet.
    auto* slot = page.GetComponentInChildren<MovieGallerySlot>(true);
    ASSERT_NE(slot, nullptr);
    OpenGallery();
    // The cancel input is bound while the gallery is open, whether or not the movie page is
    // showing. The page must therefore check for itself that it is on before it stops a movie.
    EXPECT_TRUE(page.InputBound());
    Gallery().ShowMoviePage(true);
    EXPECT_FALSE(slot->button->interactable);
    EXPECT_EQ(slot->rawImage->texture, slot->lockIcon->texture());
    Gallery().ShowMoviePage(false);
    Unlockables().UnlockItem("Movie/ED");
    Gallery().ShowMoviePage(true);
    EXPECT_TRUE(slot->button->interactable);
    EXPECT_EQ(slot->rawImage->texture, slot->icon->texture());

    // Five seconds of movie outlast the frames stepped below, so the stop at the end comes from
    // the cancel and not from the movie finishing.
    WriteText("movies/ED.json", R"({"seconds": 5, "width": 4, "height": 4})");
    auto* movies = ScriptEngine::GetService<engine::MoviePlayer>();
    auto play = slot->PlayMovieAsync();  // through the story's "galleryMovie"
    // The wait's result is not checked here; the assertion after it does that and, on failure,
    // prints the whole log to show why the movie did not start.
    StepUntil([&] { return movies->Playing(); }, 2);
    ASSERT_TRUE(movies->Playing()) << [&] {
        std::string all;
        for (const auto& l : log().Lines()) all += l.message + "\n";
        return all;
    }();
    Gallery().ShowMoviePage(false);
    ScriptEngine::GetService<engine::InputManager>()->PressBackKey();  // the cancel input is bound to back
    Step(3);
    EXPECT_TRUE(movies->Playing());
    EXPECT_FALSE(log().Contains("MoviePanel Cancel"));
    Gallery().ShowMoviePage(true);
    ScriptEngine::GetService<engine::InputManager>()->PressBackKey();
    Step(3);
    EXPECT_TRUE(log().Contains("MoviePanel Cancel"));
    EXPECT_FALSE(movies->Playing());
    EXPECT_FALSE(ScriptEngine::GetService<engine::UIManager>()->GetUI<SubtitleUI>()->Visible());
    // Cancelling must also finish the pending call, or whoever awaits PlayMovieAsync would hang.
    EXPECT_TRUE(StepUntil([&] { return play.IsCompleted(); }, 1));
    Gallery().Hide();
    Step();
    EXPECT_FALSE(page.InputBound());
}

// The log is never cleared here, so the refused calls have to come before the one that succeeds.
// Text and voice both "ja" gives no subtitles; text "en" with voice "ja" does, but only for a
// known name in exact case, so "ed" is refused and "ED" plays.
TEST_F(CGGalleryTest, SubtitlesByNameNeedAKnownSetAndDifferentTextAndVoiceLanguages) {
    auto* slot = Gallery().moviePanel->GetComponentInChildren<MovieGallerySlot>(true);
    SelectLocale("ja");
    ScriptEngine::GetService<engine::AudioManager>()->SetVoiceLocale("ja");
    slot->PlaySubTitle("ED");
    slot->PlaySubTitle("Nonsense");
    EXPECT_FALSE(log().Contains("ED Subtitle Play Suc!!!"));
    SelectLocale("en");
    slot->PlaySubTitle("ed");
    slot->PlaySubTitle("Nonsense");
    EXPECT_FALSE(log().Contains("ED Subtitle Play Suc!!!"));
    slot->PlaySubTitle("ED");
    EXPECT_TRUE(log().Contains("ED Subtitle Play Suc!!!"));
}

}  // namespace
}  // namespace veyra
