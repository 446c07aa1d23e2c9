/*
 * Connects the gallery's movie page to its slots and to the cancel input. BindInput and
 * UnBindInput add and remove one listener, and cancelHandle_ records whether it is held; the
 * listener leads to HandleCancelInput, which stops movie and subtitles.
 */
#include "gallery/MoviePanel.h"

#include "gallery/MovieGallerySlot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/input/InputManager.h"
#include "platform/script/input/InputSampler.h"
#include "platform/script/movie/MoviePlayer.h"
#include "platform/script/ui/UIManager.h"
#include "story/ISubtitleUI.h"

namespace veyra {

void MoviePanel::Awake() {
    inputManager = engine::ScriptEngine::GetService<engine::InputManager>();
    moviePlayer = engine::ScriptEngine::GetService<engine::MoviePlayer>();
}

void MoviePanel::OnEnable() {
    for (MovieGallerySlot* slot : gameObject().GetComponentsInChildren<MovieGallerySlot>(true)) slot->SetState();
}

// The listener captures this panel, so it must be gone before the panel is.
void MoviePanel::OnDestroy() { UnBindInput(); }

void MoviePanel::BindInput() {
    engine::Log::Info("BindInput");
    inputManager = engine::ScriptEngine::GetService<engine::InputManager>();
    engine::InputSampler* sampler = inputManager ? inputManager->GetSampler(kCancelInput) : nullptr;
    // A held handle means already bound. Adding again would overwrite it, and the first listener
    // could no longer be removed.
    if (!sampler || cancelHandle_) return;
    cancelHandle_ = sampler->onEnd.AddListener([this] { HandleCancelInput(); });
}

void MoviePanel::UnBindInput() {
    engine::Log::Info("UnBindInput");
    inputManager = engine::ScriptEngine::GetService<engine::InputManager>();
    if (engine::InputSampler* sampler = inputManager ? inputManager->GetSampler(kCancelInput) : nullptr)
        sampler->onEnd.RemoveListener(cancelHandle_);
    // Cleared even when no sampler was found, so a later BindInput can register again.
    cancelHandle_ = {};
}

void MoviePanel::HandleCancelInput() {
    // The binding can outlast the page being shown, so a hidden page ignores the input.
    if (!gameObject().activeInHierarchy()) return;
    engine::Log::Info("MoviePanel Cancel");
    moviePlayer = engine::ScriptEngine::GetService<engine::MoviePlayer>();
    if (moviePlayer) moviePlayer->Stop();
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    if (auto* subtitles = ui ? ui->GetUI<ISubtitleUI>() : nullptr) subtitles->Stop();
}

}  // namespace veyra
