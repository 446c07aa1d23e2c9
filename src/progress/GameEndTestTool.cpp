/*
 * Keeps no copy of the ending: reading and writing both go through GameEndManager's static
 * functions.
 */
#include "progress/GameEndTestTool.h"

#include "progress/GameEndManager.h"

namespace veyra {

GameEnd GameEndTestTool::CurrentEnd() const { return GameEndManager::GetCurrentEnd(); }

void GameEndTestTool::SetCurrentEnd(GameEnd value) { GameEndManager::SetGameEnd(value); }

}  // namespace veyra
