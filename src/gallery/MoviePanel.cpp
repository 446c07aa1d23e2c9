#include "gallery/MoviePanel.h"

#include "gallery/MovieGallerySlot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/input/InputManager.h"
#include "platform/script/input/InputSampler.h"
#include "platform/script/movie/MoviePlayer.h"

namespace veyra {

namespace {

std::function<void()>& SubtitleStopper() {
    static std::function<void()> stopper;
    return stopper;
}

}  // namespace

void MoviePanel::SetSubtitleStopper(std::function<void()> stopper) { SubtitleStopper() = std::move(stopper); }

void MoviePanel::Awake() {
    inputManager = engine::ScriptEngine::GetService<engine::InputManager>();
    moviePlayer = engine::ScriptEngine::GetService<engine::MoviePlayer>();
}

void MoviePanel::OnEnable() {
    for (MovieGallerySlot* slot : gameObject().GetComponentsInChildren<MovieGallerySlot>(true)) slot->SetState();
}

void MoviePanel::OnDestroy() { UnBindInput(); }

void MoviePanel::BindInput() {
    engine::Log::Info("BindInput");
    inputManager = engine::ScriptEngine::GetService<engine::InputManager>();
    engine::InputSampler* sampler = inputManager ? inputManager->GetSampler(kCancelInput) : nullptr;
    if (!sampler || cancelHandle_) return;
    cancelHandle_ = sampler->onEnd.AddListener([this] { HandleCancelInput(); });
}

void MoviePanel::UnBindInput() {
    engine::Log::Info("UnBindInput");
    inputManager = engine::ScriptEngine::GetService<engine::InputManager>();
    if (engine::InputSampler* sampler = inputManager ? inputManager->GetSampler(kCancelInput) : nullptr)
        sampler->onEnd.RemoveListener(cancelHandle_);
    cancelHandle_ = {};
}

void MoviePanel::HandleCancelInput() {
    if (!gameObject().activeInHierarchy()) return;
    engine::Log::Info("MoviePanel Cancel");
    moviePlayer = engine::ScriptEngine::GetService<engine::MoviePlayer>();
    if (moviePlayer) moviePlayer->Stop();
    if (SubtitleStopper()) SubtitleStopper()();
}

}  // namespace veyra
