#pragma once
// The panel the story shows to let the player play with the dissolve slider (a DissolveController
// with its slider and picture inside). It adds nothing to a managed panel but a class the UI
// service can find it by.

#include "platform/script/ui/ManagedPanel.h"

namespace veyra {

class DissolveUI : public engine::ManagedPanel {};

}  // namespace veyra
