#pragma once
// One cell of the CG gallery. It shows its first unlocked variant as thumbnail, or the locked
// picture when no variant is unlocked (also when every unlocked variant failed to load, rather than
// the loading picture forever), and opens the viewer with every variant (locked ones empty) when
// tapped. It follows unlocks and language switches: however many items change in one frame (the
// title's catch-up unlocks dozens at once), the cell reloads once, on the next frame. It holds the
// textures it shows and gives them back when rebound or destroyed.

#include <memory>
#include <string>
#include <vector>

#include "platform/async/CancellationTokenSource.h"
#include "platform/async/Lifetime.h"
#include "platform/async/Task.h"
#include "platform/core/Object.h"
#include "platform/script/gallery/CGGalleryGridSlot.h"
#include "platform/ui/Event.h"
#include "platform/ui/Texture.h"

namespace engine {
class LocalizationManager;
class RawImage;
class UnlockableManager;
}  // namespace engine

namespace veyra {

class CustomCGGalleryGridSlot : public engine::CGGalleryGridSlot {
public:
    // --- set by the designer -------------------------------------------------------------------
    engine::Ref<engine::RawImage> thumbnailImage;
    std::shared_ptr<engine::Texture> lockedTexture;
    std::shared_ptr<engine::Texture> loadingTexture;

    engine::UnlockableManager* unlockableManager = nullptr;
    engine::LocalizationManager* localizationManager = nullptr;

    [[nodiscard]] float LastSelectTime() const { return lastSelectTime_; }
    [[nodiscard]] const std::string& Id() const { return data_.Id; }
    // One entry per path of the data, in path order; empty where the variant is locked.
    [[nodiscard]] const std::vector<std::shared_ptr<engine::Texture>>& CGTextures() const { return cgTextures_; }
    [[nodiscard]] bool AnyUnlocked() const;
    // Completed updates (each a reload of the textures); what the catch-up test counts.
    [[nodiscard]] int RefreshCount() const { return refreshCount_; }

    [[nodiscard]] static std::string PathToUnlockableId(const std::string& path) { return "CG/" + path; }

    void Bind(const engine::CGSlotData& data) override;
    // Starts the update (fire-and-forget): reload the textures, then choose the thumbnail.
    void Refresh();
    [[nodiscard]] engine::Task<> LoadCGTexturesAsync();
    void UnloadCGTextures();

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnSelect(engine::BaseEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    [[nodiscard]] engine::Task<> UpdateAsync();
    // Item updates and locale changes arriving in one frame make one update on the next frame.
    void RequestRefresh();
    [[nodiscard]] engine::Task<> RefreshNextFrameAsync();

    std::vector<std::shared_ptr<engine::Texture>> cgTextures_;
    bool texturesLoaded_ = false;  // cgTextures_ describes data_
    float lastSelectTime_ = 0;
    int refreshCount_ = 0;
    unsigned generation_ = 0;  // bumped by every Bind: a load for older data drops its result
    bool refreshPending_ = false;
    engine::Lifetime lifetime_;
    engine::ListenerHandle itemHandle_;
    engine::ListenerHandle localeHandle_;
    std::weak_ptr<engine::Event<const std::string&>> localeEvent_;
};

}  // namespace veyra
