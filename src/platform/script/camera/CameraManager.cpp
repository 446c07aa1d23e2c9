/*
 * Builds and removes the object that carries the UI camera and its post-processing components. The
 * constructor only reads the settings; they reach the camera when InitializeServiceAsync creates
 * it. Both references are set there and reset in DestroyService, and the accessors depend on them.
 */
#include "platform/script/camera/CameraManager.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/script/camera/PostProcessVolume.h"
#include "platform/ui/Camera.h"

namespace engine {

CameraManager::CameraManager(World& world, const EngineConfiguration& config) : world_(world) {
    if (const auto it = config.json.find("camera"); it != config.json.end() && !it->is_object())
        Log::Error("game.json: /camera must be an object");
    const auto& section = config.Section("camera");
    const std::pair<const char*, float*> numbers[] = {{"orthographicSize", &orthographicSize_}, {"depth", &depth_}};
    for (const auto& [key, out] : numbers) {
        const auto it = section.find(key);
        if (it == section.end()) continue;
        // Only the size must be above zero. A refused value leaves the member's default: a size of
        // 0 is logged and stays 5, while a depth of -1 is accepted.
        const bool positiveNeeded = out == &orthographicSize_;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || (positiveNeeded && it->get<double>() <= 0)) {
            Log::Error(std::string("game.json: /camera/") + key + " must be a " + (positiveNeeded ? "positive " : "") +
                       "number");
            continue;
        }
        *out = it->get<float>();
    }
}

Task<> CameraManager::InitializeServiceAsync(CancellationToken token) {
    (void)token;
    // Initialising again while the object is held keeps the existing camera instead of adding a
    // second.
    if (!object_) {
        GameObject& object = world_.CreateObject("UICamera");
        world_.DontDestroyOnLoad(object);
        auto& camera = object.AddComponent<Camera>();
        camera.orthographicSize = orthographicSize_;
        camera.depth = depth_;
        object.AddComponent<PostProcessVolume>();
        object.AddComponent<PostProcessLayer>();
        object_ = &object;
        camera_ = &camera;
    }
    co_return;
}

void CameraManager::DestroyService() {
    if (auto* object = object_.get()) world_.Destroy(*object);
    // Resetting makes the accessors return null at once, though the object lasts until the frame
    // ends, and lets a later initialise build a new camera.
    object_.Reset();
    camera_.Reset();
}

PostProcessVolume* CameraManager::Volume() const {
    auto* object = object_.get();
    // Looked up on each call, so no separate reference has to be kept in step with the object.
    return object ? object->GetComponent<PostProcessVolume>() : nullptr;
}

PostProcessLayer* CameraManager::Layer() const {
    auto* object = object_.get();
    return object ? object->GetComponent<PostProcessLayer>() : nullptr;
}

}  // namespace engine
