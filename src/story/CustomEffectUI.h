#pragma once
// The full-screen effects of the story: a white flash, the red/blue channel split ("RGB shift") and
// the camera's exposure glow. The effect commands start them here and hold the script for their own
// time; the animations run on by themselves and leave their end state in place.
//
// Each family animates under one tween id ("Flash", "RGBShift", "CameraExposure"), so starting an
// effect stops whatever its family was still animating (a killed tween runs no completion, so a
// flash whose fade-in was cut never fades out by itself).
//
// The shift is an integer s in thousandths of the material's offset unit: "_R_Offset_X" = s / 1000
// and "_B_Offset_X" = s / -1000 on the shift image's material, which a front end's shader reads.
// Exposure is the bloom intensity of the `exposure` profile on the UI camera's volume.
//
// What a player sees is logged once when an effect starts (with its parameters) and once when it
// ends (with where it ended), never on every frame of it:
//   "Effect: flashInOut start (in 0.5 s, out 0.3 s)"   "Effect: flashInOut end (alpha 0)"
// and "Effect: Flash interrupted" when a newer effect of the family cut it short.

#include <memory>

#include "platform/core/Object.h"
#include "platform/script/ui/ManagedPanel.h"

namespace engine {
class Image;
class PostProcessProfile;
class PostProcessVolume;
class PostProcessLayer;
class CameraManager;
}  // namespace engine

namespace veyra {

class CustomEffectUI : public engine::ManagedPanel {
public:
    static constexpr const char* kFlashId = "Flash";
    static constexpr const char* kRGBShiftId = "RGBShift";
    static constexpr const char* kCameraExposureId = "CameraExposure";
    static constexpr const char* kRedOffset = "_R_Offset_X";
    static constexpr const char* kBlueOffset = "_B_Offset_X";

    // --- set by the designer -------------------------------------------------------------------
    engine::Ref<engine::Image> flashImage;
    engine::Ref<engine::Image> rgbShiftImage;
    std::shared_ptr<engine::PostProcessProfile> exposure;
    std::shared_ptr<engine::PostProcessProfile> masking;
    // --- taken at creation ---------------------------------------------------------------------
    engine::CameraManager* cameraManager = nullptr;
    engine::Ref<engine::PostProcessVolume> postProcessVolume;
    engine::Ref<engine::PostProcessLayer> postProcessLayer;
    // --- set by the designer; made transparent black at creation, used by nothing else ---------
    engine::Ref<engine::Image> cameraExposureImage;

    void FlashInOut(float inTime, float outTime);
    void FlashInOnce(float startValue, float endValue, float duration);
    void RGBShiftIn(int value, float inTime);
    void RGBShiftInOut(int value, float inTime, float outTime);
    void RGBShiftOut(float outTime);
    void RGBShiftClose();
    void CameraExposure(float startValue, float endValue, float duration);
    void CameraMaskOpen();
    void CameraMaskClose();

    // The shift value the material shows (its red offset × 1000).
    [[nodiscard]] float ShiftValue() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RGBShiftInit();
    void CameraInit();
    // The volume and layer, taken again when the camera service came up after the panel.
    bool HaveCamera();
    void ApplyShift(float value);
    bool cameraInitialized_ = false;
    void KillFamily(const char* id);

    float shiftValue_ = 0;
};

}  // namespace veyra
