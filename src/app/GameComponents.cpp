/*
 * Binds the type names written in scene files to the game's component classes, and scene field
 * names to a setter or a public reference member. RegisterGameComponents registers some classes
 * itself and hands the same registry to the subsystems' functions for theirs. RegisterGame calls
 * it from a static initialiser, after ConfigureScriptEngine.
 */
#include "app/GameComponents.h"

#include "app/AndroidManager.h"
#include "app/DontDestroyOnLoad.h"
#include "app/PlatManager.h"
#include "app/VellIOSHelper.h"
#include "devtools/DevtoolsComponents.h"
#include "display/DisplayComponents.h"
#include "gallery/GalleryComponents.h"
#include "input/InputComponents.h"
#include "minigames/MiniGameComponents.h"
#include "notices/NoticeComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "progress/AchievementComponents.h"
#include "progress/GameEndTestTool.h"
#include "progress/SteamManager.h"
#include "saves/GoogleManager.h"
#include "saves/VellAndroidHelper.h"
#include "settings/SettingsComponents.h"
#include "text/TextComponents.h"

namespace veyra {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // platType goes through SetPlatType rather than straight to the member because the setter also
    // records that a type was given; without that, Awake would replace a scene's "iOS" with
    // Android on an Android phone.
    registry.Register<PlatManager>("PlatManager")
        .Property("platType", &PlatManager::SetPlatType,
                  engine::EnumNames<PlatType>{
                      {"Editor", PlatType::Editor}, {"iOS", PlatType::iOS}, {"Android", PlatType::Android}})
        .Reference("iosPlat", &PlatManager::iosPlat)
        .Reference("androidPlat", &PlatManager::androidPlat);
    registry.Register<DontDestroyOnLoad>("DontDestroyOnLoad");
    registry.Register<VellIOSHelper>("VellIOSHelper");
    registry.Register<AndroidManager>("AndroidManager");
    registry.Register<VellAndroidHelper>("VellAndroidHelper");
    // The quoted names are keys in scene files, so renaming one breaks scenes that use it.
    registry.Register<GoogleManager>("GoogleManager")
        .Reference("button", &GoogleManager::button)
        .Reference("button_Save", &GoogleManager::button_Save);
    RegisterAchievementComponents(registry);
    RegisterMiniGameComponents(registry);
    registry.Register<GameEndTestTool>("GameEndTestTool");
    registry.Register<SteamManager>("SteamManager");
    RegisterGameGalleryComponents(registry);
    RegisterSettingsComponents(registry);
    RegisterTextComponents(registry);
    RegisterInputComponents(registry);
    RegisterDisplayComponents(registry);
    RegisterDevtoolsComponents(registry);
    RegisterNoticeComponents(registry);
}

}  // namespace veyra
