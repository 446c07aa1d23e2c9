#pragma once
// The platform's process-wide state, listed in one place, with the resets that tests, the engine
// reload and the end of a run share. Everything the platform keeps for the whole process:
//
//   what one run builds                          reset by
//   - the script engine: its services, the       ResetEngine (what an engine reload does:
//     configuration, the initialised flags        ScriptEngine::Destroy)
//   - the Java bridge's Java side                ResetRun
//   - the installed social platform              ResetRun
//   (the engine's initialisation-finished listeners belong to whoever joined; they leave as they go)
//
//   what the program registers once at start     reset by
//   - the engine's service factories and the     ResetRegistrations
//     extra ones (ScriptEngine)
//   - the command registrars (ScriptPlayer)      ResetRegistrations
//   - the component types (ComponentRegistry)    never: types are registered once per process
//
// The game's own static classes (SaveData, GameEndManager, …) are the game's; it resets them in
// veyra::ResetProcessState(), which calls ResetRun.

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
