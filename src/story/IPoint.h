#pragma once
// Marks the repeated-press panel so that the UI service finds it by interface.

#include "platform/script/ui/IManagedUI.h"

namespace veyra {

class IPoint : public virtual engine::IManagedUI {};

}  // namespace veyra
