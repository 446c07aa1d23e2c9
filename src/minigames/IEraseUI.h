#pragma once
// Marks the scratch-off panel for the UI service, so the story can find it by role.

#include "platform/script/ui/IManagedUI.h"

namespace veyra {

class IEraseUI : public virtual engine::IManagedUI {};

}  // namespace veyra
