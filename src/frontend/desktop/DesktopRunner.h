#pragma once
// `veyra --window`: the same loop as the headless front end (the same boot, the same frames, the
// same input-script driver and log), in an SDL window that draws the game and plays its sound.

#include "frontend/common/CommandLine.h"

namespace veyra::frontend {

// Returns the process exit status.
[[nodiscard]] int RunDesktop(const Options& options);

}  // namespace veyra::frontend
