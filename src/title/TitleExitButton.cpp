/*
 * Fills the button's pointers to the title menu above it and to the script services on waking. A
 * click reaches OnExitGame straight from OnButtonClick and ends the application with exit code 0.
 */
#include "title/TitleExitButton.h"

#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/player/ScriptPlayer.h"
#include "platform/script/scripts/ScriptManager.h"
#include "platform/script/state/StateManager.h"
#include "title/TitleMenu.h"

namespace veyra {

void TitleExitButton::Awake() {
    titleMenu = GetComponentInParent<TitleMenu>();
    scriptManager = engine::ScriptEngine::GetService<engine::ScriptManager>();
    scriptPlayer = engine::ScriptEngine::GetService<engine::ScriptPlayer>();
    stateManager = engine::ScriptEngine::GetService<engine::StateManager>();
}

void TitleExitButton::OnExitGame() { world().application().Quit(0); }

}  // namespace veyra
