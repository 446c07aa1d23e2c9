#pragma once
// Switches on the scene object that carries the components of the platform the game runs as. The
// platform objects start switched off; when PlatManager starts (the frame after it was created) it
// switches on the Android or the iOS one, and nothing for the editor.

#include <cstdint>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace engine {
class World;
}

namespace veyra {

enum class PlatType : std::uint8_t { Editor = 0, iOS = 1, Android = 2 };

// The build a runtime platform stands for; the desktop store build has no platform object.
[[nodiscard]] PlatType PlatTypeOf(engine::RuntimePlatform platform);

class PlatManager : public engine::Component {
public:
    // Scene fields. Unless the scene names a platType, the manager takes the platform the process
    // runs as, so one scene serves every build.
    engine::Ref<engine::GameObject> iosPlat;
    engine::Ref<engine::GameObject> androidPlat;

    [[nodiscard]] PlatType platType() const { return platType_; }
    void SetPlatType(PlatType type) {
        platType_ = type;
        platTypeGiven_ = true;
    }

    void ActivePlat();

protected:
    void Awake() override;
    void Start() override { ActivePlat(); }

private:
    PlatType platType_ = PlatType::Editor;
    bool platTypeGiven_ = false;
};

// The game's startup objects, in code for builds without a scene file:
//   <callbackObject>   VellAndroidHelper (the Java side's callbacks land here), survives scene loads
//   Platform           PlatManager, survives scene loads
//     iOS              switched off; VellIOSHelper
//     Android          switched off; AndroidManager
// Returns the Platform object.
engine::GameObject& CreatePlatformObjects(engine::World& world,
                                          const std::string& callbackObject = "VellAndroidHelper");

}  // namespace veyra
