#pragma once
// The camera service: owns the UI camera, the camera every camera-space canvas of the engine's UI
// is drawn through. It is made when the service initialises, on an object named "UICamera" that
// survives scene loads, and carries a PostProcessVolume (not global, no profile) and a
// PostProcessLayer, both switched on; screen effects take them from here. DestroyService removes
// the object (at the end of that frame, as every destroy).
//
// game.json, section "camera" (optional): {"orthographicSize": 5, "depth": 0}.

#include "platform/core/Object.h"
#include "platform/script/EngineConfiguration.h"
#include "platform/script/EngineService.h"

namespace engine {

class World;
class GameObject;
class Camera;
class PostProcessVolume;
class PostProcessLayer;

class CameraManager final : public EngineService {
public:
    CameraManager(World& world, const EngineConfiguration& config);
    ~CameraManager() override = default;
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    [[nodiscard]] Task<> InitializeServiceAsync(CancellationToken token) override;
    void DestroyService() override;

    // nullptr before initialisation and after destroy.
    [[nodiscard]] Camera* UICamera() const { return camera_.get(); }
    [[nodiscard]] GameObject* UICameraObject() const { return object_.get(); }
    [[nodiscard]] PostProcessVolume* Volume() const;
    [[nodiscard]] PostProcessLayer* Layer() const;

private:
    World& world_;
    float orthographicSize_ = 5;
    float depth_ = 0;
    Ref<GameObject> object_;
    Ref<Camera> camera_;
};

}  // namespace engine
