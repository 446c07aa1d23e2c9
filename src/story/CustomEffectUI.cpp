/*
 * Runs the screen effects: a white flash, a red and blue colour split, and a bloom or mask profile
 * on the camera's post-processing volume. Each tweened effect logs its start, stops any running
 * tween with the same id, sets its starting value and then launches a new tween that logs the end.
 * The ids keep the families apart, so a new flash interrupts a flash but not a colour shift.
 * Camera calls first go through HaveCamera, which finds the volume and layer when needed. Exposure
 * and mask share that one volume, so the later call decides its profile.
 */
#include "story/CustomEffectUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/camera/CameraManager.h"
#include "platform/script/camera/PostProcessVolume.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "story/StoryLog.h"

namespace veyra {

namespace {

void Say(const std::string& text) { engine::Log::Info("Effect: " + text); }

std::string Seconds(float s) { return LogNumber(s) + " s"; }

}  // namespace

void CustomEffectUI::Awake() {
    ManagedPanel::Awake();
    // White but fully transparent, so the image shows nothing until a flash raises its alpha.
    if (flashImage) flashImage->color = engine::Color{1, 1, 1, 0};
    RGBShiftInit();
    CameraInit();
}

void CustomEffectUI::Start() {
    // Panels may be built before the camera service is up; the volume starts off either way.
    if (!cameraInitialized_) CameraInit();
}

void CustomEffectUI::OnDestroy() {
    // The shift tweens write through this panel; the flash tweens are linked to their image.
    world().tweens().Kill(kRGBShiftId);
    // The bloom tween has no link to this panel and holds the profile itself, so without this it
    // would go on changing the bloom after the panel is gone.
    world().tweens().Kill(kCameraExposureId);
}

void CustomEffectUI::KillFamily(const char* id) {
    // Logs only when a tween was really stopped, so a first run of an effect leaves no
    // interruption line.
    if (world().tweens().Kill(id) > 0) Say(std::string(id) + " interrupted");
}

// --- flash ---------------------------------------------------------------------------------------

void CustomEffectUI::FlashInOut(float inTime, float outTime) {
    Say("flashInOut start (in " + Seconds(inTime) + ", out " + Seconds(outTime) + ")");
    // Without an image only the start line is logged; no tween runs, so no end line follows.
    if (!flashImage) return;
    flashImage->color = engine::Color{1, 1, 1, 0};
    KillFamily(kFlashId);
    const engine::Ref<CustomEffectUI> self(this);
    engine::TweenAlpha(*flashImage, 1, inTime).SetId(kFlashId).OnComplete([self, outTime] {
        // The panel or its image may be gone by the time the first half ends, so both are checked
        // before the way back begins. The second tween takes the same id, so a new flash can
        // interrupt either half.
        if (!self || !self->flashImage) return;
        engine::TweenAlpha(*self->flashImage, 0, outTime).SetId(kFlashId).OnComplete([] {
            Say("flashInOut end (alpha 0)");
        });
    });
}

void CustomEffectUI::FlashInOnce(float startValue, float endValue, float duration) {
    Say("flashOnce start (from " + LogNumber(startValue) + " to " + LogNumber(endValue) + " in " + Seconds(duration) +
        ")");
    if (!flashImage) return;
    flashImage->color = engine::Color{1, 1, 1, 0};
    KillFamily(kFlashId);
    // The start alpha is set after the old tween is stopped, so that tween cannot overwrite it,
    // and before the new one is made, which fades on from the current alpha.
    flashImage->color.a = startValue;
    engine::TweenAlpha(*flashImage, endValue, duration).SetId(kFlashId).OnComplete([endValue] {
        Say("flashOnce end (alpha " + LogNumber(endValue) + ")");
    });
}

// --- RGB shift -----------------------------------------------------------------------------------

void CustomEffectUI::RGBShiftInit() {
    if (!rgbShiftImage) return;
    // Full white leaves the image untinted. It is switched off here, so callers that want to show
    // the split must switch it on afterwards.
    rgbShiftImage->color = engine::Color{1, 1, 1, 1};
    rgbShiftImage->gameObject().SetActive(false);
}

void CustomEffectUI::RGBShiftClose() {
    if (rgbShiftImage) rgbShiftImage->gameObject().SetActive(false);
}

void CustomEffectUI::ApplyShift(float value) {
    // The field is kept even without an image, because the tween getters read it and the tween has
    // to advance either way.
    shiftValue_ = value;
    if (!rgbShiftImage) return;
    // The material is made on first use, so the offsets are written to this image's own instance.
    if (!rgbShiftImage->material) rgbShiftImage->InstantiateMaterial();
    // The two channels move by equal amounts in opposite directions: a value of 20 gives red 0.02
    // and blue -0.02.
    rgbShiftImage->material->SetFloat(kRedOffset, value / 1000.0f);
    rgbShiftImage->material->SetFloat(kBlueOffset, value / -1000.0f);
}

// Works back from the red offset on the material, so 0.02 reads as 20. Without an image or a
// material there is no split, hence 0.
float CustomEffectUI::ShiftValue() const {
    if (!rgbShiftImage || !rgbShiftImage->material) return 0;
    return rgbShiftImage->material->GetFloat(kRedOffset) * 1000.0f;
}

namespace {

std::string Offsets(const CustomEffectUI& panel) {
    const float s = panel.ShiftValue();
    return std::string(CustomEffectUI::kRedOffset) + " " + LogNumber(s / 1000.0f) + ", " + CustomEffectUI::kBlueOffset +
           " " + LogNumber(s / -1000.0f);
}

}  // namespace

void CustomEffectUI::RGBShiftIn(int value, float inTime) {
    Say("rgbShiftIn start (value " + std::to_string(value) + ", in " + Seconds(inTime) + ")");
    RGBShiftInit();
    if (rgbShiftImage) rgbShiftImage->gameObject().SetActive(true);
    // The old tween must stop before the value is reset, or it could write over the 0. The new
    // tween then reads 0 as its start and climbs to value.
    KillFamily(kRGBShiftId);
    ApplyShift(0);
    const engine::Ref<CustomEffectUI> self(this);
    world()
        .tweens()
        .To([this] { return shiftValue_; }, [this](float v) { ApplyShift(v); }, static_cast<float>(value), inTime)
        .SetId(kRGBShiftId)
        .SetLink(*this)
        .OnComplete([self] {
            if (self) Say("rgbShiftIn end (" + Offsets(*self) + ")");
        });
}

void CustomEffectUI::RGBShiftInOut(int value, float inTime, float outTime) {
    Say("rgbShiftInOut start (value " + std::to_string(value) + ", in " + Seconds(inTime) + ", out " +
        Seconds(outTime) + ")");
    RGBShiftInit();
    if (rgbShiftImage) rgbShiftImage->gameObject().SetActive(true);
    KillFamily(kRGBShiftId);
    ApplyShift(0);
    const engine::Ref<CustomEffectUI> self(this);
    world()
        .tweens()
        .To([this] { return shiftValue_; }, [this](float v) { ApplyShift(v); }, static_cast<float>(value), inTime)
        .SetId(kRGBShiftId)
        .SetLink(*this)
        .OnComplete([self, value, outTime] {
            // A panel destroyed during the way in ends the effect here, with no way back and no
            // end line.
            if (!self) return;
            CustomEffectUI* panel = self.get();
            panel->world()
                .tweens()
                .To(
                    [panel, value, first = true]() mutable {
                        // The way back starts from the full split, whatever the first tween left.
                        if (first) {
                            first = false;
                            panel->shiftValue_ = static_cast<float>(value);
                        }
                        return panel->shiftValue_;
                    },
                    [panel](float v) { panel->ApplyShift(v); }, 0.0f, outTime)
                .SetId(kRGBShiftId)
                .SetLink(*panel)
                .OnComplete([self] {
                    if (self) Say("rgbShiftInOut end (" + Offsets(*self) + ")");
                });
        });
}

void CustomEffectUI::RGBShiftOut(float outTime) {
    Say("rgbShiftOut start (out " + Seconds(outTime) + ")");
    KillFamily(kRGBShiftId);
    // Starts from what the material really shows, so an interrupted shift fades from where it
    // stopped. With no material the start is 0.
    shiftValue_ = ShiftValue();
    const engine::Ref<CustomEffectUI> self(this);
    world()
        .tweens()
        .To([this] { return shiftValue_; }, [this](float v) { ApplyShift(v); }, 0.0f, outTime)
        .SetId(kRGBShiftId)
        .SetLink(*this)
        .OnComplete([self] {
            if (!self) return;
            // The image is switched off only once the split is back to 0; switching it off sooner
            // would cut the fade short.
            self->RGBShiftClose();
            Say("rgbShiftOut end (" + Offsets(*self) + ", image off)");
        });
}

// --- camera --------------------------------------------------------------------------------------

void CustomEffectUI::CameraInit() {
    if (cameraExposureImage) cameraExposureImage->color = engine::Color{0, 0, 0, 0};
    // With no camera yet the flag stays false, which is how Start knows to try once more.
    if (!HaveCamera()) return;
    // Volume and layer start disabled and not global, so nothing is post-processed until an effect
    // asks for it.
    postProcessVolume->isGlobal = false;
    postProcessVolume->SetEnabled(false);
    postProcessLayer->SetEnabled(false);
    cameraInitialized_ = true;
}

bool CustomEffectUI::HaveCamera() {
    // The service is asked again only while either reference is missing. This lets a later effect
    // find a camera that came up after Start.
    if (postProcessVolume && postProcessLayer) return true;
    cameraManager = engine::ScriptEngine::GetService<engine::CameraManager>();
    if (!cameraManager) return false;
    postProcessVolume = cameraManager->Volume();
    postProcessLayer = cameraManager->Layer();
    return postProcessVolume && postProcessLayer;
}

void CustomEffectUI::CameraExposure(float startValue, float endValue, float duration) {
    Say("customExposure start (from " + LogNumber(startValue) + " to " + LogNumber(endValue) + " in " +
        Seconds(duration) + ")");
    if (!HaveCamera()) {
        engine::Log::Warning("Effect: customExposure has no UI camera volume to glow through");
        return;
    }
    // The profile is set before the volume is enabled, so the volume never comes on with the
    // profile of an earlier mask.
    postProcessVolume->profile = exposure;
    postProcessVolume->SetEnabled(true);
    postProcessLayer->SetEnabled(true);
    postProcessVolume->isGlobal = true;
    engine::BloomSettings* bloom = exposure ? exposure->TryGetBloom() : nullptr;
    if (!bloom) {
        engine::Log::Warning("Effect: the exposure profile has no bloom; the volume is on and nothing glows");
        return;
    }
    // The tween reads the bloom's current intensity as its start, so the start value is written
    // first. From 0 to 5 in 2 seconds, it sets 0 here and climbs to 5.
    bloom->intensity = startValue;
    KillFamily(kCameraExposureId);
    // The profile is shared and outlives the panel, so the tween holds it.
    std::shared_ptr<engine::PostProcessProfile> profile = exposure;
    world()
        .tweens()
        .To([profile] { return profile->TryGetBloom() ? profile->TryGetBloom()->intensity : 0.0f; },
            [profile](float v) {
                if (auto* b = profile->TryGetBloom()) b->intensity = v;
            },
            endValue, duration)
        .SetId(kCameraExposureId)
        .OnComplete([endValue] { Say("customExposure end (bloom " + LogNumber(endValue) + ")"); });
}

void CustomEffectUI::CameraMaskOpen() {
    if (!HaveCamera()) return;
    postProcessVolume->profile = masking;
    postProcessVolume->isGlobal = true;
    postProcessVolume->SetEnabled(true);
}

// The volume is shared, so this also ends the glow of an exposure that is still showing. The
// assigned profile stays in place but has no effect while the volume is off.
void CustomEffectUI::CameraMaskClose() {
    if (!HaveCamera()) return;
    postProcessVolume->isGlobal = false;
    postProcessVolume->SetEnabled(false);
}

}  // namespace veyra
