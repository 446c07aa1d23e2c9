#pragma once
// The CG gallery: lists every CG picture under its two picture folders, groups the variants of one
// picture into one cell (cg01_1, cg01_2 → cg01) and hands the cells to the paged grid. Cells are
// merged in the order of the folders, so the order and the winning duplicate are the same on every
// run. While visible it turns pages on the "Page" input, switches the title screen's camera off and
// lets the movie page listen to its cancel input; it closes on the phone's back key when it is the
// panel in front.
//
// The panel also switches between its picture page and its movie page (MoviePage / CGPage buttons).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "input/IAndroidEvent.h"
#include "platform/async/CancellationTokenSource.h"
#include "platform/async/Lifetime.h"
#include "platform/async/Task.h"
#include "platform/core/Object.h"
#include "platform/script/gallery/CGSlotData.h"
#include "platform/script/gallery/ICGGalleryUI.h"
#include "platform/script/resources/ResourceProviderManager.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/ui/Event.h"

namespace engine {
class Button;
class CGGalleryGrid;
class CGViewerPanel;
class InputManager;
class InputSampler;
class LocalizationManager;
class UIManager;
}  // namespace engine

namespace veyra {

class CustomCGGalleryGridSlot;
class MoviePanel;

class CustomCGGalleryPanel : public engine::ManagedPanel, public engine::ICGGalleryUI, public IAndroidEvent {
public:
    static constexpr const char* CGPrefix = "CG";
    static constexpr int kShowDelayMs = 200;

    // --- set by the designer -------------------------------------------------------------------
    std::array<engine::ResourceLoaderConfiguration, 2> cgSources{
        engine::ResourceLoaderConfiguration{"Unlockables/CG"},
        engine::ResourceLoaderConfiguration{"Backgrounds/MainBackground/CG"}};
    engine::Ref<engine::CGViewerPanel> viewerPanel;
    engine::Ref<engine::CGGalleryGrid> grid;
    engine::Ref<MoviePanel> moviePanel;
    // What belongs to the picture page besides the cells (page buttons, labels): off while the movie
    // page is on.
    std::vector<engine::Ref<engine::GameObject>> cgPage;
    engine::Ref<engine::Button> moviePageButton;
    engine::Ref<engine::Button> cgPageButton;
    engine::Ref<engine::Button> closeButton;

    engine::ResourceProviderManager* providerManager = nullptr;
    engine::LocalizationManager* localizationManager = nullptr;
    engine::InputManager* inputManager = nullptr;
    engine::UIManager* uiManager = nullptr;

    [[nodiscard]] int CGCount() const override { return cgCount_; }
    [[nodiscard]] CustomCGGalleryGridSlot* LastViewed() const { return lastViewed_.get(); }
    void SetLastViewed(CustomCGGalleryGridSlot* slot);

    // The cells of the two folders' listings (each sorted), merged in folder order.
    [[nodiscard]] static std::vector<engine::CGSlotData> GroupSlots(
        const std::vector<std::pair<std::vector<std::string>, std::shared_ptr<engine::TextureLoader>>>& listings);

    [[nodiscard]] engine::Task<> InitializeAsync(engine::CancellationToken token) override;
    // Shows after 200 ms of game time.
    void Show() override;
    [[nodiscard]] engine::Task<> ShowAsync();
    void HandlePageInput(float value);
    void HandleCancelInput();
    void OnBack() override;
    void myHide();
    void ShowMoviePage(bool movies);

protected:
    void Awake() override;
    void OnDestroy() override;
    void HandleVisibilityChanged(bool visible) override;
    [[nodiscard]] engine::GameObject* FindFocusObject() override;

private:
    [[nodiscard]] engine::Task<> HideLater();

    int cgCount_ = 0;
    engine::Ref<CustomCGGalleryGridSlot> lastViewed_;
    engine::Lifetime lifetime_;
    engine::ListenerHandle backHandle_;
    engine::ListenerHandle pageHandle_;
    engine::InputSampler* pageSampler_ = nullptr;
    std::vector<std::pair<engine::Button*, engine::ListenerHandle>> buttonHandles_;
};

}  // namespace veyra
