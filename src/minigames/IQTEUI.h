#pragma once
// Marks the quick-time-event panel for the UI service, so the story can find it by role.

#include "platform/script/ui/IManagedUI.h"

namespace veyra {

class IQTEUI : public virtual engine::IManagedUI {};

}  // namespace veyra
