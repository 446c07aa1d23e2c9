#pragma once
// The resets that tests, the engine reload and the end of a run share. What one run builds
// belongs to the running world (WorldContext) and ends with it; these resets are for a new run
// inside the same world:
//
//   what one run builds                          reset by
//   - the script engine: its services, the       ResetEngine (what an engine reload does:
//     configuration, the initialised flags        ScriptEngine::Destroy)
//   - the Java bridge's Java side                ResetRun
//   - the installed social platform              ResetRun
//   (the engine's initialisation-finished listeners belong to whoever joined; they leave as they go,
//   or end with the world)
//
//   what the program registers                   reset by
//   - the engine's service factories and the     ResetRegistrations (the world's: a new world
//     extra ones (ScriptEngine)                   starts with none; the boot code installs them)
//   - the command registrars (ScriptPlayer)      ResetRegistrations (process-wide)
//   - the component types (ComponentRegistry)    never: types are registered once per process
//
// The game's own run state (SaveData, AndroidManager, …) is the world's too;
// veyra::ResetProcessState() resets it for a new run in the same world, and calls ResetRun.

namespace engine::ProcessState {

// Tears the script engine down, as an engine reload does before it initialises again.
void ResetEngine();
// ResetEngine, and the rest of what a run leaves behind; registrations stay.
void ResetRun();
// ResetRun, and the registered service factories and command registrars too: a process that has
// registered nothing, for platform tests that install their own. The game registers once per
// process (veyra::RegisterGame), so a process that has booted the game does not call this.
void ResetRegistrations();

}  // namespace engine::ProcessState
