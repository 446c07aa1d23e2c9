// The startup's side of saves/CloudSync.h.

#include "saves/CloudSync.h"

#include "app/AndroidManager.h"

namespace veyra::CloudSync {

// Each call forwards to AndroidManager, which keeps all the state.
void SaveCloud() { AndroidManager::SaveCloud(); }
void DeleteSave() { AndroidManager::DeleteSave(); }
void MarkLocalSavesMade() { AndroidManager::MarkLocalSavesMade(); }
bool GoogleLoginStatus() { return AndroidManager::GoogleLoginStatus(); }
// Hands out AndroidManager's own hook by reference, so assigning to the result replaces it there.
std::function<void()>& AchievementLoadHook() { return AndroidManager::achievementLoadHook(); }
// Passes the task on without awaiting it.
engine::Task<> ReLoadEngine() { return AndroidManager::ReLoadEngine(); }

}  // namespace veyra::CloudSync
