/*
 * Polls on each panel update whether a movie or subtitle roll is running and drives the skip
 * prompt from that. UpdatePanel first refreshes the services, then clears the prompt if nothing
 * plays, handles a skip and the fade of a prompt already showing, and only last lets a key press
 * show it. That order makes the first key reveal the prompt and a later one skip. The prompt's
 * alpha doubles as the state: above 0 means a skip is accepted.
 */
#include "story/CustomSkipUI.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "input/GlobalInput.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/KeyCode.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/movie/MoviePlayer.h"
#include "platform/script/ui/UIManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "progress/GameEndManager.h"
#include "story/SubtitleUI.h"

namespace veyra {

namespace {

// The shortest text that reads back as the same float ("0.25", "1").
std::string Number(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    // to_chars writes no terminating zero, so the string is cut at the returned end.
    return std::string(buffer, end);
}

}  // namespace

void CustomSkipUI::Awake() {
    ManagedPanel::Awake();
    const auto platform = world().application().platform();
    const bool phone =
        platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhonePlayer;
    skipCanvasGroup = phone ? skipCanvasMobile : skipCanvasPC;
    showTime = 3;
    showTimer = 0;
    SetPromptAlpha(0);
    TakeServices();
}

// Panels are looked up again only once their Ref is empty, while the raw pointers are refilled on
// each call. They have to be renewed before a frame uses them, or they could point at a destroyed
// panel.
void CustomSkipUI::TakeServices() {
    Player = engine::ScriptEngine::GetService<engine::MoviePlayer>();
    auto* ui = engine::ScriptEngine::GetService<engine::UIManager>();
    if (!subtitlePanel_ && ui) subtitlePanel_ = dynamic_cast<engine::ManagedPanel*>(ui->GetUI<ISubtitleUI>());
    SubtitleUI = dynamic_cast<ISubtitleUI*>(subtitlePanel_.get());
    if (!galleryPanel_) galleryPanel_ = FindGalleryPanel();
    GalleryPanel = galleryPanel_.get();
}

float CustomSkipUI::PromptAlpha() const { return skipCanvasGroup ? skipCanvasGroup->alpha : 0.0f; }

void CustomSkipUI::SetPromptAlpha(float alpha) {
    if (!skipCanvasGroup) return;
    // Read before the write so that only a change between hidden and shown is logged; UpdatePanel
    // sets 0 on every idle frame.
    const bool wasShown = skipCanvasGroup->alpha > 0;
    // A fade step past nothing leaves nothing: a prompt read as "shown" below 0 would let Escape skip
    // a movie the player can no longer see the prompt of.
    skipCanvasGroup->alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    if (!wasShown && alpha > 0)
        engine::Log::Info("Skip prompt shown");
    else if (wasShown && alpha <= 0)
        engine::Log::Info("Skip prompt hidden");
}

bool CustomSkipUI::SomethingPlays() const {
    return (Player && Player->Playing()) || (SubtitleUI && SubtitleUI->Playing());
}

void CustomSkipUI::SkipMoveOrSubtitle() {
    if (Player) Player->Stop();
    if (SubtitleUI) SubtitleUI->Stop();
    SetPromptAlpha(0);
}

void CustomSkipUI::UpdatePanel() {
    ManagedPanel::UpdatePanel();
    TakeServices();
    if (!Player || !SubtitleUI) return;
    // A game without a CG gallery still offers the skip; the gallery only withholds it while open.
    const bool galleryOpen = GalleryPanel && GalleryPanel->Visible();
    const auto& input = world().input();
    const float dt = static_cast<float>(world().time().deltaTime());

    const bool playing = SomethingPlays();
    if (!playing) SetPromptAlpha(0);
    if (playing && GameEndManager::CheckPassAnyEnd() && !galleryOpen) {
        if (PromptAlpha() != 0) {
            showTimer += dt;
            engine::Log::Debug(Number(showTimer));
            if (input.GetKeyDown(engine::KeyCode::Escape) || GlobalInput::IsPress()) {
                engine::Log::Info("SKIP");
                SkipMoveOrSubtitle();
            }
            if (showTimer >= showTime) {
                // At 0.125 s a frame the alpha goes 1, 0.75, 0.5, 0.25, 0; a key in between
                // restores 1 and restarts the count.
                SetPromptAlpha(PromptAlpha() - 2 * dt);
                engine::Log::Info("alpha:" + Number(PromptAlpha()));
                if (PromptAlpha() <= 0) showTimer = 0;
            }
        }
        if (input.anyKeyDown()) {
            engine::Log::Info("Input.anyKeyDown");
            // Asked again because `playing` dates from before a possible skip: the Escape that
            // skipped is also a key down and would bring the prompt straight back.
            if (SomethingPlays()) SetPromptAlpha(1);
            showTimer = 0;
        }
    }
    if (skipMobileImg) skipMobileImg->SetFillAmount(GlobalInput::pressTime());
}

}  // namespace veyra
