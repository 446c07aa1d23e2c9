/*
 * Maps slider values to a dissolve amount on the picture's material and lets the slider glide on
 * after release. Slider changes come in through OnSliderValueChange; outside a drag it may start a
 * step that waits one frame and sets the slider again, which calls the handler once more. So the
 * glide is a loop through the slider's own event, and it ends when the handler starts no further
 * step. The handler leaves direction and frame time in _delta for the step to read a frame later.
 */
#include "minigames/DissolveController.h"

#include <algorithm>

#include "minigames/NumberText.h"
#include "minigames/SnappableSlider.h"
#include "platform/async/FrameWait.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "progress/AchievementManager.h"

namespace veyra {

float DissolveController::DissolveFor(float v) {
    // At 0.2 this gives 0.15 + 0.45 * 0.6 = 0.42. Both branches meet at 0.6, so the picture does
    // not jump there.
    if (v < 0.6f) return 0.15f + 0.45f * std::clamp(3 * v, 0.0f, 1.0f);
    return 0.6f + 0.4f * std::clamp(1.5f * (v - 0.6f), 0.0f, 1.0f);
}

// For d = 0.2 the speed is 8 - 7 * 0.5 = 4.5.
float DissolveController::GlideSpeed(float d) { return 8 - 7 * std::clamp(2.5f * d, 0.0f, 1.0f); }

void DissolveController::OnEnable() {
    SnappableSlider* control = slider.get();
    if (auto* image = sourceImage.get()) {
        if (!image->material)
            image->material = std::make_shared<engine::Material>(std::string(engine::shaders::kDissolve));
        _material = image->material;
    }
    if (!control) {
        engine::Log::Error("DissolveController on " + gameObject().Path() + " has no slider");
        return;
    }
    if (_material) _material->SetFloat(engine::shaders::kDissolveValue, control->minValue());
    // Set before this controller listens, so the reset cannot start a glide.
    control->SetValue(control->minValue());
    control->onValueChanged.RemoveAllListeners();
    const engine::Ref<DissolveController> self(this);
    valueHandle_ = control->onValueChanged.AddListener([self](float v) {
        if (self) self->OnSliderValueChange(v);
    });
    beginHandle_ = control->onBeginDrag.AddListener([self] {
        if (self) self->OnBeginDrag();
    });
    endHandle_ = control->onEndDrag.AddListener([self] {
        if (self) self->OnEndDrag();
    });
}

void DissolveController::OnDisable() {
    if (SnappableSlider* control = slider.get()) {
        control->onValueChanged.RemoveListener(valueHandle_);
        control->onBeginDrag.RemoveListener(beginHandle_);
        control->onEndDrag.RemoveListener(endHandle_);
    }
    valueHandle_ = beginHandle_ = endHandle_ = {};
    // A step still waiting for its frame finds itself replaced.
    ++_glideStep;
    glidePending_ = false;
}

void DissolveController::Update() {
    if (canvasGroup && dissolveMaterial)
        dissolveMaterial->SetFloat(engine::shaders::kCanvasGroupAlpha, canvasGroup->alpha);
}

void DissolveController::OnBeginDrag() {
    _isDragging = true;
    if (SnappableSlider* control = slider.get()) _prevValue = control->value();
}

void DissolveController::OnEndDrag() {
    // Cleared first, because OnSliderValueChange starts no glide during a drag.
    _isDragging = false;
    if (SnappableSlider* control = slider.get()) OnSliderValueChange(control->value());
}

void DissolveController::OnSliderValueChange(float v) {
    if (_material) _material->SetFloat(engine::shaders::kDissolveValue, DissolveFor(v));
    if (_isDragging) return;
    SnappableSlider* control = slider.get();
    if (!control) return;
    const auto dt = static_cast<float>(world().time().deltaTime());
    // Dragged from 0.8 down to 0.3, d is 0.2; with a 0.02 s frame the step moves 4.5 * 0.02 =
    // 0.09, to 0.21. _prevValue stays at 0.8, so later steps keep going down.
    if (v < _prevValue && 0 < v && v < 0.5f) {
        _delta = -dt;
        StartGlide(0.5f - v);
    } else if (_prevValue < v && 0.9f < v && v < 1.4f) {
        _delta = dt;
        StartGlide(v - 0.9f);
    }
    // Reaching the maximum in mid-drag counts at release, since a drag returns above.
    if (v == control->maxValue()) AchievementManager::UnlockAchievement(Achievement::G_Achievement_28);
}

void DissolveController::StartGlide(float d) {
    // Replaces the step in flight, if any.
    const unsigned step = ++_glideStep;
    glidePending_ = true;
    MoveTo(d, step).Forget(lifetime_.Token());
}

engine::Task<> DissolveController::MoveTo(float d, unsigned step) {
    const engine::CancellationToken alive = lifetime_.Token();
    co_await engine::NextFrame(alive);
    if (_glideStep != step) co_return;
    // Cleared before SetValue, whose handler may set it again for the next step.
    glidePending_ = false;
    SnappableSlider* control = slider.get();
    if (!control) co_return;
    control->SetValue(control->value() + GlideSpeed(d) * _delta);
    // Setting the value scheduled the next step while it is still inside the band (or its listeners
    // destroyed the controller).
    if (!alive.IsCancellationRequested() && !glidePending_ && !_isDragging)
        engine::Log::Info("Dissolve slider came to rest at " + NumberText(control->value()));
}

}  // namespace veyra
