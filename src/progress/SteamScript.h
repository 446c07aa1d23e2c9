#pragma once
// The desktop store's scene component. The desktop build carries no store integration, so it has
// nothing to do; it only keeps the desktop scene's object in place. No hooks.

#include "platform/core/Component.h"

namespace veyra {

class SteamScript : public engine::Component {};

}  // namespace veyra
