#pragma once
// The desktop store client's place in the scene. The game ships without a desktop store
// integration, so the client never comes up: Initialized() stays false and nothing waits on it.
// No hooks.

#include "platform/core/Component.h"

namespace veyra {

class SteamManager : public engine::Component {
public:
    [[nodiscard]] static bool Initialized() { return false; }
};

}  // namespace veyra
