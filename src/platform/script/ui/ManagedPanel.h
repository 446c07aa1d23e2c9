#pragma once
// The base of every managed UI panel: a component that shows and hides its object by fading a canvas
// group, tells listeners when its visibility changes, selects a focus object when shown and, as a
// modal panel, sits in the UI service's "ModalUI" layer while visible. The game's panels derive
// from it and are found through the UI service (UIManager) by class or by marker interface.
//
// When its hooks run:
//   Awake                    creation set-up: takes (or adds) the canvas group and applies the
//                            start visibility at once, without a fade or a notification. A derived
//                            panel's Awake calls ManagedPanel::Awake() first.
//   UpdatePanel              every frame (called from Update, which is sealed): the panel's own
//                            per-frame work. A derived panel overrides it and calls
//                            ManagedPanel::UpdatePanel() first. The base does nothing while hidden;
//                            while visible, a navigation key (arrows, Tab) pressed with nothing
//                            selected selects the focus object again, so keyboard play never gets
//                            stuck without a selection.
//   InitializeAsync          once, awaited by the UI service when it initialises its panels (or
//                            started when a panel registers after that).
//   HandleVisibilityChanged  when Visible changes, at the start of the change, before the fade
//                            begins and before onVisibilityChanged is raised. The base applies the
//                            interaction switches, the modal placement and the focus; an override
//                            calls ManagedPanel::HandleVisibilityChanged first.
//
// Fades move the canvas group's alpha on unscaled time (menus keep working while the game is
// paused) with the game's default easing. A newer visibility change supersedes the fade in flight:
// the older task completes at once (not as cancelled), and the alpha goes on from where it was.
// Cancelling a change's token ends that task (cancelled) but not its fade: a panel that is shown ends
// fully shown, and one that is hidden fully hidden, unless a newer change turns it round.

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/script/ui/IManagedUI.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Event.h"

namespace engine {

class CanvasGroup;
class UIManager;

class ManagedPanel : public Component, public virtual IManagedUI {
public:
    // Used when neither the panel nor the UI service says otherwise (game.json ui.defaultFadeTime).
    static constexpr float kDefaultFadeTime = 0.3f;

    // --- set by the designer -------------------------------------------------------------------
    // Seconds of a show or hide with the default duration; nullopt: the UI service's default.
    std::optional<float> fadeTime;
    // While visible the panel sits under the UI service's "ModalUI" object, above the others, and
    // goes back to its own place when hidden.
    bool modal = false;
    // Otherwise the panel starts hidden.
    bool visibleOnStart = false;
    // Selected in the event system when the panel is shown.
    Ref<GameObject> focusObject;
    // A hidden panel neither takes taps nor lets its widgets be used.
    bool disableInteraction = true;

    // Raised with the new value whenever Visible changes, at the start of the change.
    Event<bool> onVisibilityChanged;

    ManagedPanel() = default;
    ~ManagedPanel() override;
    ManagedPanel(const ManagedPanel&) = delete;
    ManagedPanel& operator=(const ManagedPanel&) = delete;

    [[nodiscard]] bool Visible() const override { return visible_; }
    void Show() override;
    void Hide() override;
    [[nodiscard]] Task<> ChangeVisibilityAsync(bool visible, std::optional<float> duration = std::nullopt,
                                               CancellationToken token = {}) override;

    // The fade time a default show or hide uses.
    [[nodiscard]] float FadeTime() const;
    // The group the panel fades through (added in Awake when the object had none).
    [[nodiscard]] CanvasGroup& canvasGroup();
    // The UI service the panel is registered with, or null.
    [[nodiscard]] UIManager* uiManager() const { return manager_; }

    // Runs once per registration with an initialised UI service; the base has nothing to prepare.
    [[nodiscard]] virtual Task<> InitializeAsync(CancellationToken token);

protected:
    void Awake() override;
    void Update() final;
    virtual void UpdatePanel();
    virtual void HandleVisibilityChanged(bool visible);
    // What gets the focus when the panel is shown; the designer's focusObject unless overridden.
    [[nodiscard]] virtual GameObject* FindFocusObject();

private:
    friend class UIManager;

    void ApplyInteraction();
    void SelectFocus();
    void DropFocusInside();

    UIManager* manager_ = nullptr;  // cleared by the manager when it goes first
    Ref<CanvasGroup> group_;
    // Where a modal panel lives while it is not shown.
    Ref<GameObject> modalHome_;
    std::size_t modalHomeIndex_ = 0;
    bool visible_ = false;
    bool initializeStarted_ = false;
    unsigned fadeGeneration_ = 0;
    Tween fade_;
};

}  // namespace engine
