#pragma once
// The player's ordinary print and choice back ends: the engine's text printer service and choice
// handler service, looked up on every use so they follow the engine through a reload.

#include <memory>

#include "platform/script/player/PlaybackBackends.h"

namespace engine {

[[nodiscard]] std::unique_ptr<PrintBackend> MakeServicePrintBackend();
[[nodiscard]] std::unique_ptr<ChoiceBackend> MakeServiceChoiceBackend();

}  // namespace engine
