/*
 * Fills a paged picture grid from two resource folders and runs the panel around it.
 * InitializeAsync lists the folders, GroupSlots turns the paths into cells and the grid receives
 * them; until then the page switch leaves the grid alone. A visibility change fetches the services
 * again and drops the page listener, and becoming visible binds it anew and selects the picture
 * page. The back key and the close button both end in myHide, the back key after a delay that uses
 * the token of lifetime_, which OnDestroy ends first.
 */
#include "gallery/CustomCGGalleryPanel.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "gallery/CGPathToSlotId.h"
#include "gallery/CustomCGGalleryGridSlot.h"
#include "gallery/MoviePanel.h"
#include "platform/async/FrameWait.h"
#include "platform/async/WhenAll.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/gallery/CGGalleryGrid.h"
#include "platform/script/gallery/CGViewerPanel.h"
#include "platform/script/input/InputManager.h"
#include "platform/script/input/InputSampler.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "saves/BackKey.h"
#include "saves/VellAndroidHelper.h"
#include "title/TitleMenu.h"

namespace veyra {

namespace {

using Listing = std::pair<std::vector<std::string>, std::shared_ptr<engine::TextureLoader>>;

// The configuration is taken by value so that the coroutine frame owns it, however late the task
// runs. Without a provider manager the listing has no paths and a null loader, and GroupSlots
// makes no cells from it.
engine::Task<Listing> ListSource(engine::ResourceProviderManager* providers,
                                 engine::ResourceLoaderConfiguration config) {
    Listing listing;
    if (!providers) co_return listing;
    listing.second = providers->CreateLocalizableTextureLoader(config);
    listing.first = listing.second->Locate();
    co_return listing;
}

engine::Camera* FindTitleCamera(engine::UIManager* ui) {
    const TitleMenu* title = ui ? ui->GetUI<TitleMenu>() : nullptr;
    return title ? title->gameObject().GetComponentInChildren<engine::Camera>(true) : nullptr;
}

}  // namespace

// Merges variants within a folder but never across folders. If the first folder lists cg01_2,
// cg02_1 and cg01_1, and the second cg01_3, the result is cg01 with two paths, then cg02; cg01_3
// is dropped with its whole group because cg01 is already taken.
std::vector<engine::CGSlotData> CustomCGGalleryPanel::GroupSlots(const std::vector<Listing>& listings) {
    std::vector<engine::CGSlotData> cells;
    std::unordered_set<std::string> known;
    for (const auto& [listed, loader] : listings) {
        std::vector<std::string> paths = listed;
        std::sort(paths.begin(), paths.end());
        // Groups in order of first appearance; the paths of a group stay in text order.
        std::vector<engine::CGSlotData> groups;
        std::unordered_map<std::string, std::size_t> index;
        for (const std::string& path : paths) {
            std::string id = CGPathToSlotId(path);
            // groups.size() is the position a new group is about to get. For an id already present
            // try_emplace inserts nothing, and it->second is the earlier position.
            auto [it, fresh] = index.try_emplace(id, groups.size());
            if (fresh) groups.push_back({std::move(id), {}, loader});
            groups[it->second].TexturePaths.push_back(path);
        }
        for (auto& group : groups) {
            // Ids are already unique within one listing, so this only drops groups whose id came
            // from an earlier folder.
            if (!known.insert(group.Id).second) continue;
            cells.push_back(std::move(group));
        }
    }
    return cells;
}

void CustomCGGalleryPanel::Awake() {
    ManagedPanel::Awake();
    if (!grid || !viewerPanel)
        throw std::runtime_error("The CG gallery " + gameObject().Path() + " needs its grid and its viewerPanel");
    providerManager = engine::ScriptEngine::GetService<engine::ResourceProviderManager>();
    localizationManager = engine::ScriptEngine::GetService<engine::LocalizationManager>();
    inputManager = engine::ScriptEngine::GetService<engine::InputManager>();
    uiManager = engine::ScriptEngine::GetService<engine::UIManager>();
    backHandle_ = VellAndroidHelper::OnBackPressed.AddListener([this] { OnBack(); });
    const auto wire = [this](engine::Button* button, std::function<void()> action) {
        if (button) buttonHandles_.emplace_back(button, button->onClick.AddListener(std::move(action)));
    };
    wire(moviePageButton.get(), [this] { ShowMoviePage(true); });
    wire(cgPageButton.get(), [this] { ShowMoviePage(false); });
    wire(closeButton.get(), [this] { myHide(); });
    if (MoviePanel* movies = moviePanel.get()) movies->gameObject().SetActive(false);
}

void CustomCGGalleryPanel::OnDestroy() {
    lifetime_.End();
    VellAndroidHelper::OnBackPressed.RemoveListener(backHandle_);
    for (auto& [button, handle] : buttonHandles_) button->onClick.RemoveListener(handle);
    buttonHandles_.clear();
    // The sampler is a raw pointer obtained from inputManager, so it is touched only while that
    // same manager is still the registered service.
    if (pageSampler_ && engine::ScriptEngine::GetService<engine::InputManager>() == inputManager)
        pageSampler_->onAxisChanged.RemoveListener(pageHandle_);
    pageSampler_ = nullptr;
}

engine::Task<> CustomCGGalleryPanel::InitializeAsync(engine::CancellationToken token) {
    co_await ManagedPanel::InitializeAsync(token);
    providerManager = engine::ScriptEngine::GetService<engine::ResourceProviderManager>();
    std::vector<engine::Task<Listing>> listings;
    for (const auto& source : cgSources) listings.push_back(ListSource(providerManager, source));
    // WhenAll gives the listings in the order of the folders, however the loads finish.
    const std::vector<Listing> done = co_await engine::WhenAll(std::move(listings));
    std::vector<engine::CGSlotData> cells = GroupSlots(done);
    // Read before the move below gives the vector away. It counts cells, so cg01_1 and cg01_2
    // together add one.
    cgCount_ = static_cast<int>(cells.size());
    if (engine::CGGalleryGrid* g = grid.get()) g->Initialize(viewerPanel.get(), std::move(cells));
}

void CustomCGGalleryPanel::SetLastViewed(CustomCGGalleryGridSlot* slot) { lastViewed_ = slot; }

// Returns before the delay has passed, so a caller that needs the panel visible has to wait for
// it, as the title button does before switching pages.
void CustomCGGalleryPanel::Show() { ShowAsync().Forget(); }

engine::Task<> CustomCGGalleryPanel::ShowAsync() {
    co_await engine::Delay(kShowDelayMs, engine::DelayType::DeltaTime, lifetime_.Token());
    ManagedPanel::Show();
}

void CustomCGGalleryPanel::HandleVisibilityChanged(bool visible) {
    ManagedPanel::HandleVisibilityChanged(visible);
    providerManager = engine::ScriptEngine::GetService<engine::ResourceProviderManager>();
    localizationManager = engine::ScriptEngine::GetService<engine::LocalizationManager>();
    auto* input = engine::ScriptEngine::GetService<engine::InputManager>();
    // Runs before inputManager is replaced, because the check compares against the manager that
    // supplied the sampler. Removing first also keeps a repeated visible call from leaving two
    // listeners.
    if (pageSampler_ && input == inputManager) pageSampler_->onAxisChanged.RemoveListener(pageHandle_);
    pageSampler_ = nullptr;
    pageHandle_ = {};
    inputManager = input;
    if (visible && inputManager)
        if (engine::InputSampler* sampler = inputManager->GetSampler("Page")) {
            pageSampler_ = sampler;
            pageHandle_ = sampler->onAxisChanged.AddListener([this](float value) { HandlePageInput(value); });
        }
    engine::Log::Info("1");
    uiManager = engine::ScriptEngine::GetService<engine::UIManager>();
    if (engine::Camera* camera = FindTitleCamera(uiManager)) camera->SetEnabled(!visible);
    engine::Log::Info("2");
    if (MoviePanel* movies = moviePanel.get()) movies->SetInputState(visible);
    engine::Log::Info("3");
    // The gallery opens on its picture page.
    if (visible) ShowMoviePage(false);
}

void CustomCGGalleryPanel::ShowMoviePage(bool movies) {
    for (auto& part : cgPage)
        if (engine::GameObject* object = part.get()) object->SetActive(!movies);
    // The cells are not part of cgPage, so they are switched here. Going back to the pictures
    // reselects the current page instead of activating every cell, since a page may use only some
    // of them.
    if (engine::CGGalleryGrid* g = grid.get(); g && g->Initialized()) {
        if (movies) {
            for (engine::CGGalleryGridSlot* cell : g->Slots()) cell->gameObject().SetActive(false);
        } else {
            g->SelectPage(g->CurrentPage());  // switches on the cells the page uses
        }
    }
    if (MoviePanel* panel = moviePanel.get()) panel->gameObject().SetActive(movies);
}

void CustomCGGalleryPanel::HandlePageInput(float value) {
    engine::CGGalleryGrid* g = grid.get();
    if (!g) return;
    if (engine::CGViewerPanel* viewer = viewerPanel.get(); viewer && viewer->Visible()) return;
    // The axis has to reach a full step: -1 turns back and 1 turns forward, while 0.4 turns
    // nothing but still goes on to the focus step below.
    if (value <= -1) g->SelectPreviousPage();
    if (value >= 1) g->SelectNextPage();
    // Comes after the page turn because FindFocusObject considers only active cells, and the turn
    // changes which those are.
    if (engine::EventSystem* events = engine::EventSystem::current()) events->SetSelectedGameObject(FindFocusObject());
}

// Picks the active cell with the latest select time, so times 0, 3.5 and 2 give the second cell.
// Cells of another type count as 0, and a tie keeps the earlier one, so the first active cell wins
// when none is later than 0. The result is null when no cell is active.
engine::GameObject* CustomCGGalleryPanel::FindFocusObject() {
    engine::CGGalleryGrid* g = grid.get();
    if (!g || g->SlotCount() == 0) return nullptr;
    engine::GameObject* kept = nullptr;
    float keptTime = 0;
    for (engine::CGGalleryGridSlot* slot : g->Slots()) {
        if (!slot->gameObject().activeInHierarchy()) continue;
        const auto* cell = dynamic_cast<CustomCGGalleryGridSlot*>(slot);
        const float time = cell ? cell->LastSelectTime() : 0;
        if (!kept || time > keptTime) {
            kept = &slot->gameObject();
            keptTime = time;
        }
    }
    return kept;
}

void CustomCGGalleryPanel::HandleCancelInput() {
    engine::Log::Info("CustomCancel");
    if (engine::CGViewerPanel* viewer = viewerPanel.get(); viewer && viewer->Visible())
        viewer->Hide();
    else
        Hide();
}

void CustomCGGalleryPanel::OnBack() {
    if (!gameObject().parent()) return;
    engine::Log::Info("Android返回按键被按下:");
    // Asked now rather than after the delay in HideLater, because the answer concerns the panel in
    // front at this press and another may be in front 200 ms later.
    if (!BackKey::IsForMe(gameObject())) return;
    engine::Log::Info("一瞬追忆返回:");
    HideLater().Forget();
}

engine::Task<> CustomCGGalleryPanel::HideLater() {
    co_await engine::Delay(200, engine::DelayType::DeltaTime, lifetime_.Token());
    myHide();
}

void CustomCGGalleryPanel::myHide() {
    // The viewer closes with the gallery, so the next visit does not open on a stale picture.
    if (engine::CGViewerPanel* viewer = viewerPanel.get(); viewer && viewer->Visible()) viewer->Hide();
    if (auto* gallery = gameObject().GetComponentInParent<engine::ICGGalleryUI>(true)) gallery->Hide();
}

}  // namespace veyra
