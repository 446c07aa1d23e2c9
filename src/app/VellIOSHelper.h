#pragma once
// The iOS counterpart of the Android bridge component. iOS reaches its game service through the
// social-platform interface instead, so there is nothing for it to do; it marks the iOS object.

#include "platform/core/Component.h"

namespace veyra {

class VellIOSHelper : public engine::Component {};

}  // namespace veyra
