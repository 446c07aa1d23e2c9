/*
 * Loads the unlocked variants of one gallery cell and picks its thumbnail from them. Bind, unlock
 * events and language changes all lead to UpdateAsync, which waits until data_ has an Id, awaits
 * LoadCGTexturesAsync and then shows the first texture that is there. Both coroutines can be
 * overtaken while they wait, so after the load each checks the lifetime_ token and compares
 * generation_ with the value it noted earlier. The loader knows the cell's holds by path and by
 * this as holder, so they are released through the data they were taken for.
 */
#include "gallery/CustomCGGalleryGridSlot.h"

#include <stdexcept>

#include "gallery/CustomCGGalleryPanel.h"
#include "platform/async/FrameWait.h"
#include "platform/async/WhenAll.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/localization/LocalizationManager.h"
#include "platform/script/unlockables/UnlockableManager.h"
#include "platform/ui/RawImage.h"

namespace veyra {

void CustomCGGalleryGridSlot::Awake() {
    engine::CGGalleryGridSlot::Awake();
    if (!thumbnailImage || !lockedTexture)
        throw std::runtime_error("The gallery cell " + gameObject().Path() +
                                 " needs its thumbnailImage and lockedTexture");
    unlockableManager = engine::ScriptEngine::GetService<engine::UnlockableManager>();
    localizationManager = engine::ScriptEngine::GetService<engine::LocalizationManager>();
    thumbnailImage->texture = loadingTexture;
    // Any item's change asks for a refresh, not just one of this cell's variants. The listener
    // captures this, so OnDestroy has to remove it.
    if (unlockableManager)
        itemHandle_ =
            unlockableManager->onItemUpdated.AddListener([this](const std::string&, bool) { RequestRefresh(); });
    if (localizationManager) {
        localeEvent_ = localizationManager->LocaleChangedEventRef();
        localeHandle_ =
            localizationManager->OnLocaleChanged().AddListener([this](const std::string&) { RequestRefresh(); });
    }
}

void CustomCGGalleryGridSlot::OnDestroy() {
    lifetime_.End();
    // The stored pointer is only compared, never followed: after an engine reload it may name a
    // manager that is gone, and then there is no listener left to remove.
    if (auto* unlockables = engine::ScriptEngine::GetService<engine::UnlockableManager>();
        unlockables && unlockables == unlockableManager)
        unlockables->onItemUpdated.RemoveListener(itemHandle_);
    if (auto event = localeEvent_.lock()) event->RemoveListener(localeHandle_);
    // The textures go back to the loader, so an engine reload that rebuilds the gallery leaks none.
    UnloadCGTextures();
}

bool CustomCGGalleryGridSlot::AnyUnlocked() const {
    // From Bind until its load completes the cell counts as locked. A refresh without a Bind
    // leaves the flag and the old textures in place while it loads.
    if (!texturesLoaded_) return false;
    for (const auto& texture : cgTextures_)
        if (texture) return true;
    return false;
}

void CustomCGGalleryGridSlot::Bind(const engine::CGSlotData& data) {
    // The order matters: the release goes by the paths in data_, so it comes before the base class
    // takes the new data. Raising the generation makes a load still under way drop its result.
    UnloadCGTextures();
    ++generation_;
    engine::CGGalleryGridSlot::Bind(data);
    Refresh();
}

void CustomCGGalleryGridSlot::Refresh() { UpdateAsync().Forget(); }

// If twelve items change in one frame, the first call sets the flag and starts the wait, and the
// other eleven return here: one reload.
void CustomCGGalleryGridSlot::RequestRefresh() {
    if (refreshPending_) return;
    refreshPending_ = true;
    RefreshNextFrameAsync().Forget();
}

engine::Task<> CustomCGGalleryGridSlot::RefreshNextFrameAsync() {
    co_await engine::NextFrame(lifetime_.Token());
    // Cleared before the update, not after it, so a change that arrives during the load queues
    // another refresh instead of being lost.
    refreshPending_ = false;
    co_await UpdateAsync();
}

engine::Task<> CustomCGGalleryGridSlot::UpdateAsync() {
    const engine::CancellationToken token = lifetime_.Token();
    while (data_.Id.empty()) {
        co_await engine::NextFrame(token);
    }
    // Read after the wait for an Id, so the Bind that ended the wait does not make this update
    // look outdated.
    const unsigned generation = generation_;
    co_await LoadCGTexturesAsync();
    // The token is a local copy and is tested first, so after cancellation the member generation_
    // is not read.
    if (token.IsCancellationRequested() || generation != generation_) co_return;
    ++refreshCount_;
    engine::RawImage* thumbnail = thumbnailImage.get();
    if (!thumbnail) co_return;
    // The locked picture is the default and the first non-empty entry replaces it: with {empty, B,
    // C} the cell shows B.
    thumbnail->texture = lockedTexture;
    for (const auto& texture : cgTextures_)
        if (texture) {
            thumbnail->texture = texture;
            break;
        }
}

engine::Task<> CustomCGGalleryGridSlot::LoadCGTexturesAsync() {
    engine::RawImage* thumbnail = thumbnailImage.get();
    std::shared_ptr<engine::Texture> remembered = thumbnail ? thumbnail->texture : nullptr;
    if (thumbnail) thumbnail->texture = loadingTexture;
    // Copied because a Bind during the load replaces data_, while the release below still needs
    // the old paths and loader.
    const engine::CGSlotData data = data_;
    const unsigned generation = generation_;
    const engine::CancellationToken token = lifetime_.Token();
    // Sized once and not resized while loads run, since each load writes through a reference to
    // its own slot. Skipped variants keep an empty slot, so indexes match TexturePaths.
    std::vector<std::shared_ptr<engine::Texture>> textures(data.TexturePaths.size());
    auto* unlockables = engine::ScriptEngine::GetService<engine::UnlockableManager>();
    std::vector<engine::Task<>> loads;
    for (std::size_t i = 0; i < data.TexturePaths.size(); ++i) {
        const std::string& path = data.TexturePaths[i];
        if (!unlockables || !unlockables->ItemUnlocked(PathToUnlockableId(path)) || !data.TextureLoader) continue;
        // The lambda captures nothing: the closure is gone after this statement, while parameters
        // taken by value live on in the coroutine. The slot reference stays good because this
        // function awaits all the loads.
        loads.push_back([](std::shared_ptr<engine::TextureLoader> loader, std::string variant, const void* holder,
                           std::shared_ptr<engine::Texture>& slot) -> engine::Task<> {
            auto loaded = co_await loader->LoadAsync(variant, holder);
            // A variant that cannot be loaded stays empty; the cell still shows what it could load.
            if (!loaded) {
                engine::Log::Error("CG gallery: " + loaded.message());
                co_return;
            }
            slot = std::move(loaded.value());
        }(data.TextureLoader, path, this, textures[i]));
    }
    co_await engine::WhenAll(std::move(loads));
    if (token.IsCancellationRequested()) co_return;
    if (generation != generation_) {
        // Rebound meanwhile: the holds taken for the old data go back at once.
        for (std::size_t i = 0; i < textures.size(); ++i)
            if (textures[i] && data.TextureLoader) data.TextureLoader->Release(data.TexturePaths[i], this);
        co_return;
    }
    cgTextures_ = std::move(textures);
    texturesLoaded_ = true;
    // The earlier picture comes back in place of the loading one; UpdateAsync makes the actual
    // choice afterwards.
    if (thumbnail && thumbnailImage) thumbnail->texture = remembered;
}

// Goes through every path of data_, including locked variants that were never loaded.
void CustomCGGalleryGridSlot::UnloadCGTextures() {
    if (data_.TextureLoader)
        for (const std::string& path : data_.TexturePaths) data_.TextureLoader->Release(path, this, true);
    cgTextures_.clear();
    texturesLoaded_ = false;
}

void CustomCGGalleryGridSlot::OnPointerClick(engine::PointerEventData& eventData) {
    engine::CGGalleryGridSlot::OnPointerClick(eventData);
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (!AnyUnlocked()) {
        engine::Log::Info("CG gallery: the cell " + data_.Id + " is locked");
        return;
    }
    engine::Log::Info("CG gallery: the cell " + data_.Id + " opens");
    if (auto* gallery = GetComponentInParent<CustomCGGalleryPanel>(true)) gallery->SetLastViewed(this);
    // The whole list is passed, empty entries included, so positions in the viewer still match the
    // paths.
    if (showTextures_) showTextures_(cgTextures_);
}

void CustomCGGalleryGridSlot::OnSelect(engine::BaseEventData& eventData) {
    engine::CGGalleryGridSlot::OnSelect(eventData);
    lastSelectTime_ = static_cast<float>(world().time().unscaledTime());
}

}  // namespace veyra
