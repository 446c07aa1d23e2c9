#pragma once
// What the code below app/ needs of the startup's cloud sync (app/AndroidManager): the uploads the
// ending and achievement paths start, the last sign-in result and the achievement-load hook. The
// startup owns all of it; app/CloudSync.cpp forwards these to it, so saves/ and progress/ never
// include an app/ header and the app -> saves/progress direction stays the only one.

#include <functional>

#include "platform/async/Task.h"

namespace veyra::CloudSync {

// AndroidManager::SaveCloud: packs the save folder and uploads every record.
void SaveCloud();
// AndroidManager::DeleteSave: uploads the settings and global saves only, as "Save_0".
void DeleteSave();
// Marks that the local saves changed since the cloud was last synced (AndroidManager's
// "VeyraLocalSavesMade"), written at once; for a change that is made before its upload.
void MarkLocalSavesMade();
// AndroidManager::GoogleLoginStatus: the last sign-in result the bridge reported.
[[nodiscard]] bool GoogleLoginStatus();
// AndroidManager::achievementLoadHook, called once the engine the startup started is initialised.
[[nodiscard]] std::function<void()>& AchievementLoadHook();

// AndroidManager::ReLoadEngine: tears the script engine down and starts it again, 500 ms later.
engine::Task<> ReLoadEngine();

}  // namespace veyra::CloudSync
