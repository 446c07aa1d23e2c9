#include "platform/script/ui/ManagedPanel.h"

#include <cmath>
#include <exception>

#include "platform/async/FrameWait.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/KeyCode.h"
#include "platform/core/World.h"
#include "platform/script/ui/UIManager.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace engine {

ManagedPanel::~ManagedPanel() {
    if (manager_) manager_->ForgetPanel(this);
}

void ManagedPanel::Awake() {
    CanvasGroup& group = canvasGroup();
    visible_ = visibleOnStart;
    group.alpha = visible_ ? 1.0f : 0.0f;
    ApplyInteraction();
}

void ManagedPanel::Update() { UpdatePanel(); }

void ManagedPanel::UpdatePanel() {
    if (!visible_) return;
    EventSystem* events = EventSystem::current();
    if (!events) return;
    const GameObject* selected = events->currentSelectedGameObject();
    // An inactive selected object counts as no selection, so the keys can still bring the focus
    // back.
    if (selected && selected->activeInHierarchy()) return;
    const Input& input = world().input();
    const bool navigating = input.GetKeyDown(KeyCode::UpArrow) || input.GetKeyDown(KeyCode::DownArrow) ||
                            input.GetKeyDown(KeyCode::LeftArrow) || input.GetKeyDown(KeyCode::RightArrow) ||
                            input.GetKeyDown(KeyCode::Tab);
    if (navigating) SelectFocus();
}

Task<> ManagedPanel::InitializeAsync(CancellationToken token) {
    (void)token;
    co_return;
}

float ManagedPanel::FadeTime() const {
    // A fadeTime of 0 counts as set and makes the change instant; only nullopt falls through to
    // the manager.
    if (fadeTime) return *fadeTime;
    if (manager_) return manager_->settings().defaultFadeTime;
    return kDefaultFadeTime;
}

CanvasGroup& ManagedPanel::canvasGroup() {
    if (CanvasGroup* group = group_.get(); group && !group->IsDestroyPending()) return *group;
    CanvasGroup* group = GetComponent<CanvasGroup>();
    if (!group) group = &gameObject().AddComponent<CanvasGroup>();
    group_ = group;
    return *group;
}

void ManagedPanel::Show() { ChangeVisibilityAsync(true).Forget(); }

void ManagedPanel::Hide() { ChangeVisibilityAsync(false).Forget(); }

Task<> ManagedPanel::ChangeVisibilityAsync(bool visible, std::optional<float> duration, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    const Ref<ManagedPanel> self(this);
    const unsigned generation = ++fadeGeneration_;
    fade_.Kill();

    if (visible != visible_) {
        visible_ = visible;
        HandleVisibilityChanged(visible);
        // A listener may have started a newer change or destroyed the panel; that one wins.
        onVisibilityChanged.Invoke(visible);
        if (!self || generation != fadeGeneration_) co_return;
    }

    CanvasGroup& group = canvasGroup();
    const float target = visible ? 1.0f : 0.0f;
    float seconds = duration.value_or(FadeTime());
    if (!std::isfinite(seconds)) seconds = 0;
    if (seconds <= 0 || group.alpha == target) {
        group.alpha = target;
        co_return;
    }

    fade_ = TweenAlpha(group, target, seconds).SetUpdate(true);
    const Tween fade = fade_;
    // The token only ends the wait: the fade runs on to its end. Callers often pass the token of a
    // command that completes right after starting the show, and a fade stopped there would leave a
    // panel that counts as shown (and takes taps) drawn at nearly zero opacity.
    auto done = [self, generation, fade] { return !self || self->fadeGeneration_ != generation || !fade.IsActive(); };
    co_await WaitUntil(done, token);
}

void ManagedPanel::HandleVisibilityChanged(bool visible) {
    // Reads visible_, which the caller has already flipped, and runs before SelectFocus so the
    // group is interactable again when the focus object is selected.
    ApplyInteraction();
    if (manager_) manager_->PlaceForVisibility(*this, visible);
    if (visible)
        SelectFocus();
    else
        DropFocusInside();
}

GameObject* ManagedPanel::FindFocusObject() { return focusObject.get(); }

void ManagedPanel::ApplyInteraction() {
    // With the switch off, the group's own values stay untouched, even on hiding.
    if (!disableInteraction) return;
    CanvasGroup& group = canvasGroup();
    group.interactable = visible_;
    group.blocksRaycasts = visible_;
}

void ManagedPanel::SelectFocus() {
    EventSystem* events = EventSystem::current();
    if (!events) return;
    if (GameObject* focus = FindFocusObject()) events->SetSelectedGameObject(focus);
}

// A hidden panel keeps no selection, or a key press could still work a button nobody sees.
void ManagedPanel::DropFocusInside() {
    EventSystem* events = EventSystem::current();
    if (!events) return;
    const GameObject* selected = events->currentSelectedGameObject();
    if (selected && (selected == &gameObject() || selected->IsChildOf(gameObject())))
        events->SetSelectedGameObject(nullptr);
}

}  // namespace engine
