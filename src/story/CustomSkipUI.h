#pragma once
// The prompt that lets a player who has reached an ending cut a movie or a subtitle roll short.
// While something plays, the first key or tap shows the prompt (alpha 1); while it shows, Escape
// (desktop) or a hold of more than a second (phone, GlobalInput) skips; three seconds without input
// fade it out over half a second. Nothing is offered before the first ending, nor while the CG
// gallery is open (its own cancel input stops movies there).
//
// Logged for what a player sees: "Skip prompt shown", "Skip prompt hidden", and "SKIP" on a skip;
// "Input.anyKeyDown" for each key or tap while something plays, "alpha:" and the alpha at each step
// of the fade, and the seconds shown (debug) while it shows. The alpha never leaves 0–1.

#include "platform/core/Object.h"
#include "platform/script/ui/ManagedPanel.h"
#include "story/ICustomSkipUI.h"

namespace engine {
class CanvasGroup;
class Image;
class MoviePlayer;
}  // namespace engine

namespace veyra {

class ISubtitleUI;

class CustomSkipUI : public engine::ManagedPanel, public ICustomSkipUI {
public:
    // --- taken at creation, and each frame while missing ---------------------------------------
    engine::MoviePlayer* Player = nullptr;
    ISubtitleUI* SubtitleUI = nullptr;
    engine::ManagedPanel* GalleryPanel = nullptr;
    // --- set by the designer -------------------------------------------------------------------
    engine::Ref<engine::CanvasGroup> skipCanvasMobile;
    engine::Ref<engine::CanvasGroup> skipCanvasPC;
    engine::Ref<engine::Image> skipMobileImg;
    // --- chosen at creation by platform --------------------------------------------------------
    engine::Ref<engine::CanvasGroup> skipCanvasGroup;
    float showTime = 3;
    float showTimer = 0;

    [[nodiscard]] float PromptAlpha() const;

protected:
    void Awake() override;
    void UpdatePanel() override;

private:
    void TakeServices();

    // The panels may go with an engine reload; these notice.
    engine::Ref<engine::ManagedPanel> subtitlePanel_;
    engine::Ref<engine::ManagedPanel> galleryPanel_;
    void SetPromptAlpha(float alpha);
    void SkipMoveOrSubtitle();
    [[nodiscard]] bool SomethingPlays() const;
};

}  // namespace veyra
