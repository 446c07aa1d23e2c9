#pragma once
// Marks the skip prompt so the UI service can find it without knowing its class.

#include "platform/script/ui/IManagedUI.h"

namespace veyra {

class ICustomSkipUI : public virtual engine::IManagedUI {};

}  // namespace veyra
