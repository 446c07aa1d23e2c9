#pragma once
// Runs the game without a window: in a terminal, from an input script, or for a fixed time.
// Frames advance by the fixed frame time and real time is simulated from it, so two runs with the
// same options and seed are the same to the frame.

#include "frontend/common/CommandLine.h"

namespace veyra::frontend {

// Returns the process exit status.
[[nodiscard]] int RunHeadless(const Options& options);

}  // namespace veyra::frontend
