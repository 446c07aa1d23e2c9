#pragma once
// The title screen: a managed panel in the role of the engine's title panel. Shown, it plays the
// title script under the interaction blocker, fades in, and dresses itself in the background of the
// ending reached last. The first show on an installation unlocks the gallery items of the endings
// already passed (the "VeyraGalleryUpdate" preference marks it done). While shown it listens for the
// hidden ten-key sequence (Up Up Down Down Left Right Left Right B A, at most 1 s between keys),
// which unlocks G_Achievement_1 unless the current ending is G_END3; and the phone's back key quits
// the game while the title is the frontmost modal panel.
//
// When things happen:
//   Awake       takes the script player, the title script's name and the variable store; joins
//               VellAndroidHelper::OnBackPressed.          OnDestroy  leaves it.
//   Show        starts the visibility change (not awaited), logs "TitleMenu Show", runs the
//               one-time gallery catch-up.
//   Hide        starts the hide, stops listening for keys, logs "TitleMenu Hide".
//   ChangeVisibilityAsync(true)  title script → fade → "BackToTitle" on the animator, the
//               background, key listening on. A change that a later one overtook (a hide while the
//               title script played or the fade ran) stops where it is: no fade in, no listening.
//   UpdatePanel while listening: the key sequence.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "input/IAndroidEvent.h"
#include "platform/core/KeyCode.h"
#include "platform/core/Object.h"
#include "platform/script/ui/ManagedPanel.h"
#include "platform/ui/Event.h"

namespace engine {
class CustomVariableManager;
class Image;
class ScriptPlayer;
class Sprite;
}  // namespace engine

namespace veyra {

class TitleMenu : public engine::ManagedPanel, public IAndroidEvent {
public:
    static constexpr const char* kGalleryUpdateKey = "VeyraGalleryUpdate";
    static constexpr const char* kBackToTitleState = "BackToTitle";

    engine::ScriptPlayer* player = nullptr;
    engine::CustomVariableManager* customVariableManager = nullptr;
    std::string titleScriptName;

    // --- set by the designer -------------------------------------------------------------------
    std::shared_ptr<engine::Sprite> bg0, eye0, bg1, bg2, bg3, eye1, eye2, eye3;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Image> eye;

    bool canCommand = false;
    const std::array<engine::KeyCode, 10> konamiSequence{engine::KeyCode::UpArrow,   engine::KeyCode::UpArrow,
                                                         engine::KeyCode::DownArrow, engine::KeyCode::DownArrow,
                                                         engine::KeyCode::LeftArrow, engine::KeyCode::RightArrow,
                                                         engine::KeyCode::LeftArrow, engine::KeyCode::RightArrow,
                                                         engine::KeyCode::B,         engine::KeyCode::A};
    std::vector<engine::KeyCode> inputSequence;
    float lastInputTime = 0;
    const float inputDelay = 1.0f;

    void Show() override;
    void Hide() override;
    // Delegates to a coroutine: reached through IManagedUI, the call passes a this-adjusting thunk.
    [[nodiscard]] engine::Task<> ChangeVisibilityAsync(bool visible, std::optional<float> duration = std::nullopt,
                                                       engine::CancellationToken token = {}) override {
        return ChangeTitleVisibility(visible, duration, std::move(token));
    }
    [[nodiscard]] virtual engine::Task<> PlayTitleScript(engine::CancellationToken token);
    void OnBack() override;

    // The gallery items the catch-up unlocks, by list.
    [[nodiscard]] static const std::vector<std::string>& CommonPictures();
    [[nodiscard]] static const std::vector<std::string>& FirstEndingPictures();
    [[nodiscard]] static const std::vector<std::string>& SecondEndingPictures();
    [[nodiscard]] static const std::vector<std::string>& Movies();

protected:
    void Awake() override;
    void OnDestroy() override;
    void UpdatePanel() override;

private:
    [[nodiscard]] engine::Task<> ChangeTitleVisibility(bool visible, std::optional<float> duration,
                                                       engine::CancellationToken token);
    void GalleryCatchUp();
    void SetBackground();
    void HandleInputSequence();
    void RegisterInput(engine::KeyCode key);
    [[nodiscard]] bool IsKonamiCodeCorrect() const;
    void OnKonamiCodeEntered();

    engine::ListenerHandle backJoined_;
    bool joined_ = false;
    // Bumped by every visibility change, so an overtaken one knows to stop.
    unsigned visibilityGeneration_ = 0;
};

}  // namespace veyra
